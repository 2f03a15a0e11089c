#pragma once
#include "engine/base/Vector2.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIRect.h"

namespace Engine {

class GameObject;

// A rect in layout units and how those units map to screen pixels (scale, then offset).
// Elements scale about their pivot with their transform's local scale; they never rotate.
struct UILayoutFrame {
    UIRect rect;
    Vector2 scale{1, 1};
    Vector2 offset;

    constexpr Vector2 ToScreen(Vector2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    UIRect ScreenRect() const;
};

// The layout of a UI element inside its parent's rect, the way a phone engine's UI lays it out:
// the anchors pick a sub-rect of the parent (a point when min == max), sizeDelta grows it,
// and anchoredPosition moves the pivot from its anchor reference point.
class RectTransform : public UIBehaviour {
public:
    UIKind Kind() const override { return UIKind::RectTransform; }

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_AnchoredPosition;
    Vector2 m_SizeDelta{100, 100};

    // The object's rect transform, added when it has none.
    static RectTransform& Require(GameObject& object);

    void SetAnchors(Vector2 min, Vector2 max) {
        m_AnchorMin = min;
        m_AnchorMax = max;
    }
    // Fills the parent, inset by nothing.
    void Stretch() {
        SetAnchors({0, 0}, {1, 1});
        m_SizeDelta = {};
        m_AnchoredPosition = {};
    }

    // Screen pixels (origin bottom-left, y up) for the UI system's screen size, or the given one.
    UIRect GetWorldRect() const;
    UIRect GetWorldRect(Vector2 screenSize) const;

    // This element's frame given its parent's.
    UILayoutFrame Layout(const UILayoutFrame& parent) const;
    // The frame of any object: the screen, then the outermost canvas above it, then each rect below.
    static UILayoutFrame FrameOf(const GameObject& object, Vector2 screenSize);
};

}  // namespace Engine
