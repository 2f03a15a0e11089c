/*
 * Drives an image's fill directly or through a tween. Both setters first finish the running
 * animation, whose callback may itself start another, and then drop that one so the latest request
 * wins.
 */
#include "screens/TarvoProgressBar.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Tarvo::Tech {

void TarvoProgressBar::SetProgressTo(float percent) {
    FinishAnimation();
    m_Tween.Kill();  // one started by the finished animation's callback
    if (m_FillImage) m_FillImage->SetFillAmount(percent);
}

void TarvoProgressBar::ProgressTo(float percent, std::function<void()> callback) {
    FinishAnimation();
    m_Tween.Kill();
    Engine::Image* image = m_FillImage.Get();
    if (!image) {
        Engine::Log::Error("TarvoProgressBar '{}': m_FillImage is unset", GetGameObject().Name());
        // The callback runs on the failure paths too, so a caller waiting for it is not left
        // hanging.
        if (callback) callback();
        return;
    }
    // The tween's lambdas hold a Ref and test it at each use, because the image may go away before
    // the tween ends.
    Engine::Ref<Engine::Image> fill(image);
    m_Tween = Engine::Tweens::Fill(
        *image, [fill] { return fill ? fill->FillAmount() : 0.f; },
        [fill](float amount) {
            if (fill) fill->SetFillAmount(amount);
        },
        percent, kAnimationSeconds);
    if (!m_Tween.IsActive()) {
        // Without a tween system the bar still ends where it was asked to.
        Engine::Log::Warning("TarvoProgressBar '{}': no tween system; the fill is set at once", GetGameObject().Name());
        image->SetFillAmount(percent);
        if (callback) callback();
        return;
    }
    if (callback) m_Tween.OnComplete(std::move(callback));
}

float TarvoProgressBar::Progress() const { return m_FillImage ? m_FillImage->FillAmount() : 0.f; }

void TarvoProgressBar::FinishAnimation() {
    // Emptied before the kill, so a callback that calls ProgressTo finds no running tween and can
    // store its own.
    Engine::Tween running = std::exchange(m_Tween, {});
    if (running.IsActive()) running.Kill(true);
}

void TarvoProgressBar::OnDestroy() { m_Tween.Kill(); }

}  // namespace Tarvo::Tech
