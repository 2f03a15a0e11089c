/*
 * Moves the numerator toward its target each frame and pushes the resulting percentage to the
 * widget, starting from 0.
 */
#include "screens/LevelProgressBar.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/core/GameObject.h"

namespace Tarvo::Tech {

void LevelProgressBar::Start() {
    // When set, progressBarObj takes precedence over a progressBar that was assigned directly.
    if (progressBarObj) progressBar = Engine::RefTo(progressBarObj->GetComponent<ProgressBarWidget>());
    if (!progressBar)
        Engine::Log::Error("LevelProgressBar '{}': progressBarObj holds no ProgressBarWidget", GetGameObject().Name());
    else progressBar->SetValue(0);
}

void LevelProgressBar::Update() {
    numerator = Engine::Mathf::MoveTowards(numerator, numeratorTarget, kNumeratorStep);
    if (progressBar) progressBar->SetValue(Percent());
}

float LevelProgressBar::Percent() const {
    // The negated test also catches a denominator that is not a number, which "denominator <= 0"
    // would let through.
    if (!(denominator > 0)) return 0;
    const float percent = numerator / denominator * ProgressBarWidget::kMaxValue;
    return std::isfinite(percent) ? percent : 0.f;
}

}  // namespace Tarvo::Tech
