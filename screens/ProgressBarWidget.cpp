/*
 * Keeps a bar's value in range and draws it as an image's fill fraction.
 */
#include "screens/ProgressBarWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace Tarvo::Tech {

void ProgressBarWidget::Awake() {
    if (!m_FillImage) m_FillImage = Engine::RefTo(GetGameObject().GetComponent<Engine::Image>());
    // Draws a value that was set before the image was known.
    SetValue(m_Value);
}

void ProgressBarWidget::SetValue(float value) {
    m_Value = std::isfinite(value) ? std::clamp(value, 0.f, kMaxValue) : 0.f;
    if (m_FillImage) m_FillImage->SetFillAmount(m_Value / kMaxValue);
}

}  // namespace Tarvo::Tech
