#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Tarvo::Tech {

// A bar whose image fill (0 to 1) shows a progress, set at once or animated.
class TarvoProgressBar : public Engine::Component {
public:
    static constexpr float kAnimationSeconds = 1.f;

    Engine::Ref<Engine::Image> m_FillImage;

    void SetProgressTo(float percent);
    // Tweens the fill from where it is to `percent` over a second, then calls `callback`.
    void ProgressTo(float percent, std::function<void()> callback = {});

    float Progress() const;
    bool IsAnimating() const { return m_Tween.IsActive(); }

    void OnDestroy() override;

private:
    // A new request ends the running animation at its target, so its callback still runs.
    void FinishAnimation();

    Engine::Tween m_Tween;
};

}  // namespace Tarvo::Tech
