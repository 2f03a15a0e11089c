#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Tarvo::Tech {

// A plain progress bar whose value runs 0 to 100, drawn as an image's fill.
class ProgressBarWidget : public Engine::Component {
public:
    static constexpr float kMaxValue = 100.f;

    Engine::Ref<Engine::Image> m_FillImage;  // the image on this object when unset

    void Awake() override;

    float Value() const { return m_Value; }
    // Clamped to 0..100; anything that is not a number shows as 0.
    void SetValue(float value);

private:
    float m_Value = 0;
};

}  // namespace Tarvo::Tech
