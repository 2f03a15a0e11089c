#pragma once
#include "engine/base/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

enum class CanvasRenderMode { ScreenSpaceOverlay };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a UI tree drawn over the screen. Its rect is the whole screen in canvas units;
// with ScaleWithScreenSize one canvas unit is one reference pixel, matched to the screen's
// width (0), height (1) or a blend of both. Disabling it hides and unhooks its whole tree.
class Canvas : public UIBehaviour {
public:
    UIKind Kind() const override { return UIKind::Canvas; }

    CanvasRenderMode m_RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int m_SortOrder = 0;  // higher draws on top
    CanvasScaleMode m_ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 m_ReferenceResolution{1080, 1920};
    float m_MatchWidthOrHeight = 0;
    float m_ScaleFactor = 1;  // pixels per unit with ConstantPixelSize

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit.
    float ScaleFactor(Vector2 screenSize) const;
    UILayoutFrame RootFrame(Vector2 screenSize) const;
    // No canvas above it: it sorts on its own. Nested canvases draw within their root's order.
    bool IsRootCanvas() const;
};

}  // namespace Engine
