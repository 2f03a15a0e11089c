/*
 * Registers the canvas with the UISystem while it is enabled and converts the screen size into
 * canvas units. RootFrame builds on ScaleFactor, so both use one scale.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UISystem.h"

namespace Engine {

void Canvas::Awake() { RectTransform::Require(GetGameObject()); }

void Canvas::OnEnable() {
    if (UISystem* ui = GetRuntime().GetSystem<UISystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (UISystem* ui = GetRuntime().GetSystem<UISystem>()) ui->RemoveCanvas(*this);
}

float Canvas::ScaleFactor(Vector2 screenSize) const {
    if (m_ScaleMode == CanvasScaleMode::ConstantPixelSize) return m_ScaleFactor > 0 ? m_ScaleFactor : 1.f;
    // Sizes of zero or less would break the division or the logarithm, so they give 1.
    if (m_ReferenceResolution.x <= 0 || m_ReferenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1.f;
    // Blending in log space keeps a 0.5 match symmetric for screens wider and narrower than the reference.
    const float logWidth = std::log2(screenSize.x / m_ReferenceResolution.x);
    const float logHeight = std::log2(screenSize.y / m_ReferenceResolution.y);
    const float match = m_MatchWidthOrHeight < 0 ? 0.f : (m_MatchWidthOrHeight > 1 ? 1.f : m_MatchWidthOrHeight);
    // With a 1080x1920 reference, a 2160x1920 screen and match 0.5, the logs are 1 and 0, giving
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UILayoutFrame Canvas::RootFrame(Vector2 screenSize) const {
    const float scale = ScaleFactor(screenSize);
    return UILayoutFrame{UIRect(0, 0, screenSize.x / scale, screenSize.y / scale), Vector2{scale, scale}, Vector2{}};
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so the canvas does not count itself.
    for (GameObject* g = GetTransform().Parent(); g; g = g->GetTransform().Parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace Engine
