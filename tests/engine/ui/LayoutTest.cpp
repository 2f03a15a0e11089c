/*
 * Checks the path from anchors, pivots and canvas scale to rects in screen pixels. The canvas
 * turns the screen size into a scale factor, an element is laid out in canvas units within its
 * parent, and GetWorldRect gives the scaled result. The tests change fields directly and read the
 * rect with no rt.Step between. On the 540x960 screen used by the element tests the factor is 0.5,
 * so expected values are half the canvas units.
 */
#include "UITestFixture.h"

namespace UITest {
namespace {

class LayoutTest : public UIFixture {};

struct ScaleCase {
    const char* name;
    CanvasScaleMode mode;
    float match;
    Vector2 screen;
    float expected;
};

TEST_F(LayoutTest, CanvasScaleFactorFollowsTheScreen) {
    // Match 0 follows the width, 1280 / 1080 = 1.185, and match 1 the height, 720 / 1920 = 0.375.
    // Halfway is their geometric mean, sqrt(0.444) = 0.667, not the average of 0.78.
    const ScaleCase cases[] = {
        {"reference size", CanvasScaleMode::ScaleWithScreenSize, 0, {1080, 1920}, 1},
        {"half size", CanvasScaleMode::ScaleWithScreenSize, 0, {540, 960}, 0.5f},
        {"landscape matching width", CanvasScaleMode::ScaleWithScreenSize, 0, {1280, 720}, 1280.f / 1080.f},
        {"landscape matching height", CanvasScaleMode::ScaleWithScreenSize, 1, {1280, 720}, 720.f / 1920.f},
        {"landscape half and half", CanvasScaleMode::ScaleWithScreenSize, 0.5f, {1280, 720},
         std::sqrt(1280.f / 1080.f * 720.f / 1920.f)},
        {"constant pixel size", CanvasScaleMode::ConstantPixelSize, 0, {1280, 720}, 2},
    };
    Canvas& canvas = *MakeCanvas("canvas").GetComponent<Canvas>();
    // Used in the constant pixel size case alone; the other cases must come out the same despite
    // it.
    canvas.m_ScaleFactor = 2;
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.m_ScaleMode = c.mode;
        canvas.m_MatchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.expected, 1e-4f);
        ui.SetScreenSize(c.screen);
        EXPECT_TRUE(RectNear(canvas.GetGameObject().GetComponent<RectTransform>()->GetWorldRect(),
                             UIRect(0, 0, c.screen.x, c.screen.y)));
    }
}

// The size is the span between the anchors plus sizeDelta. For the bottom bar that is 1080 - 40 =
// 1040 units wide and 120 high, with the pivot 40 above the bottom edge, which gives {10, 20, 520,
// 60} in pixels.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UIRect expected;  // screen pixels on a 540x960 screen: half the canvas units
};

TEST_F(LayoutTest, AnchorsPivotsAndStretchUnderAScaledCanvas) {
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {25, 50, 490, 860}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {300, 80}, {10, 905, 150, 40}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-40, 120}, {10, 20, 520, 60}},
        {"right edge", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {100, 100}, {485, 455, 50, 50}},
    };
    ui.SetScreenSize({540, 960});
    GameObject& canvas = MakeCanvas("canvas");
    RectTransform& rect = rt.CreateGameObject("element", &canvas).AddComponent<RectTransform>();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One element serves all the cases, so each must set every layout field or it would
        // inherit values from the case before.
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.m_Pivot = c.pivot;
        rect.m_AnchoredPosition = c.anchoredPosition;
        rect.m_SizeDelta = c.sizeDelta;
        EXPECT_TRUE(RectNear(rect.GetWorldRect(), c.expected));
    }
}

TEST_F(LayoutTest, ChildrenLayOutInTheirParentAndScaleWithIt) {
    ui.SetScreenSize({540, 960});
    GameObject& canvas = MakeCanvas("canvas");
    GameObject& panel = rt.CreateGameObject("panel", &canvas);
    RectTransform& panelRect = panel.AddComponent<RectTransform>();
    panelRect.m_SizeDelta = {400, 400};
    RectTransform& child = rt.CreateGameObject("child", &panel).AddComponent<RectTransform>();
    child.Stretch();
    child.m_SizeDelta = {-40, -40};

    EXPECT_TRUE(RectNear(panelRect.GetWorldRect(), {170, 380, 200, 200}));
    EXPECT_TRUE(RectNear(child.GetWorldRect(), {180, 390, 180, 180}));

    // The panel doubles about its pivot (the canvas centre) and takes the child with it.
    panel.GetTransform().SetLocalScale({2, 2, 1});
    // The panel grows from 200 to 400 pixels about (270, 480), so its corner moves to (70, 280).
    // The child's inset doubles from 10 to 20 pixels.
    EXPECT_TRUE(RectNear(panelRect.GetWorldRect(), {70, 280, 400, 400}));
    EXPECT_TRUE(RectNear(child.GetWorldRect(), {90, 300, 360, 360}));

    // Every frame of the draw list agrees with the single-element query.
    panel.AddComponent<Image>();
    child.GetGameObject().AddComponent<Image>();
    const auto& items = ui.DrawList();
    // Asserted rather than expected, because items[1] is read next and must exist.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(RectNear(items[1].rect, child.GetWorldRect()));
    EXPECT_FLOAT_EQ(items[1].scale.x, 1.f);  // 0.5 pixels per unit, doubled by the panel
}

TEST_F(LayoutTest, GraphicsAndSelectablesBringTheirRectTransform) {
    GameObject& canvas = MakeCanvas("canvas");
    GameObject& g = rt.CreateGameObject("button", &canvas);
    g.AddComponent<Button>();
    g.AddComponent<Image>();
    // Both components need a RectTransform, and the second one added must share the first one's.
    EXPECT_EQ(g.GetComponents<RectTransform>().size(), 1u);
    EXPECT_NE(canvas.GetComponent<RectTransform>(), nullptr);
}

}  // namespace
}  // namespace UITest
