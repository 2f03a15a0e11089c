/*
 * Works out where a UI element lands on the screen from its anchors, pivot and scale. FrameDown
 * recurses up to the root and, on the way back, lets each rect transform place itself in its
 * parent's frame through Layout; ScreenRect maps the result to pixels. Nothing is cached here, so
 * a query walks the whole parent chain and sees the current field values.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace Engine {

UIRect UILayoutFrame::ScreenRect() const {
    Vector2 a = ToScreen(rect.Min()), b = ToScreen(rect.Max());
    // A negative scale swaps the mapped corners, so they are sorted again.
    return UIRect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

RectTransform& RectTransform::Require(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    return object.AddComponent<RectTransform>();
}

UILayoutFrame RectTransform::Layout(const UILayoutFrame& parent) const {
    const Vector2 parentMin = parent.rect.Min(), parentSize = parent.rect.Size();
    const Vector2 anchorMin = parentMin + Vector2::Scale(parentSize, m_AnchorMin);
    const Vector2 anchorMax = parentMin + Vector2::Scale(parentSize, m_AnchorMax);
    // In a parent 400 wide, anchors 0 and 1 with a delta of -20 give a width of 380. With equal
    // anchors the span is 0 and the delta is the whole size.
    const Vector2 size = anchorMax - anchorMin + m_SizeDelta;
    // The reference point divides the anchor span as the pivot divides the rect. In the 400 wide
    // example with pivot 0.5 it is 200 from the parent's left, so the rect starts at 200 - 190 =
    // 10.
    const Vector2 anchorRef{anchorMin.x + (anchorMax.x - anchorMin.x) * m_Pivot.x,
                            anchorMin.y + (anchorMax.y - anchorMin.y) * m_Pivot.y};
    const Vector2 pivot = anchorRef + m_AnchoredPosition;

    UILayoutFrame frame;
    frame.rect = UIRect(pivot.x - size.x * m_Pivot.x, pivot.y - size.y * m_Pivot.y, size.x, size.y);
    // Scaling about the pivot, then the parent's mapping: q -> (pivot + s (q - pivot)) * ps + po.
    const Vector3 local = GetTransform().LocalScale();
    const Vector2 s{local.x, local.y};
    // The rect stays in unscaled units and the scale travels in the frame, so children inherit it.
    // With pivot 200, s of 2 and an unscaled parent the offset is 200 - 400 = -200, which maps 200
    // back to 200: the pivot stays put.
    frame.scale = Vector2::Scale(s, parent.scale);
    frame.offset = Vector2::Scale(pivot - Vector2::Scale(s, pivot), parent.scale) + parent.offset;
    return frame;
}

namespace {
struct ChainFrame {
    UILayoutFrame frame;
    bool inCanvas = false;
};

// Root first: the outermost canvas replaces everything above it with its own frame.
ChainFrame FrameDown(const GameObject& g, Vector2 screenSize) {
    const GameObject* parent = g.GetTransform().Parent();
    // Without a parent the frame is the screen itself, one unit per pixel.
    ChainFrame above = parent ? FrameDown(*parent, screenSize)
                              : ChainFrame{UILayoutFrame{UIRect(0, 0, screenSize.x, screenSize.y), {1, 1}, {}}, false};
    // The outermost canvas returns before its own rect transform is read; a canvas nested in it is
    // laid out like any other element.
    if (!above.inCanvas)
        if (const Canvas* canvas = g.GetComponent<Canvas>()) return {canvas->RootFrame(screenSize), true};
    // An object without a rect transform passes its parent's frame on unchanged, and its local
    // scale does not count.
    if (const RectTransform* rect = g.GetComponent<RectTransform>()) above.frame = rect->Layout(above.frame);
    return above;
}
}  // namespace

UILayoutFrame RectTransform::FrameOf(const GameObject& object, Vector2 screenSize) {
    return FrameDown(object, screenSize).frame;
}

UIRect RectTransform::GetWorldRect(Vector2 screenSize) const {
    return FrameOf(GetGameObject(), screenSize).ScreenRect();
}

UIRect RectTransform::GetWorldRect() const { return GetWorldRect(UISystem::ScreenSizeOf(GetRuntime())); }

}  // namespace Engine
