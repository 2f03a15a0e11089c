#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"

namespace Tarvo::Tech {

// A floating "not enough" text: each time its object is activated it fades in, rises and
// fades out, then deactivates itself.
class NoMoreCurrency : public Engine::Component {
public:
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kRiseSeconds = 1;
    static constexpr float kRise = 5;

    Engine::Ref<Engine::Text> m_Text;
    float m_InitialYPos = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    float Height() const;
    void SetHeight(float y);
    Engine::Sequence m_Sequence;
};

}  // namespace Tarvo::Tech
