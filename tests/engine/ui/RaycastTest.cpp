/*
 * Checks which object the UI system finds under a point and the order and alpha in which it draws.
 * Build makes two overlapping canvases, a case changes one property, and Raycast is asked for the
 * topmost target. The draw list runs the other way, back to front, and also holds graphics that
 * are not raycast targets. The last test uses its own Runtime to check canvases that exist before
 * the system does.
 */
#include <functional>

#include "UITestFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace UITest {
namespace {

// Back to front: a full-screen background, a panel with a button and a label over it, and a
// popup canvas created first but sorted above the main one.
class RaycastTest : public UIFixture {
public:
    GameObject* popupCanvas = nullptr;
    GameObject* mainCanvas = nullptr;

    // Child positions are relative to the parent. The panel covers 100 to 700 on both axes, the
    // button and label 200 to 400, and the badge 350 to 450. So (250, 250) is on the button and
    // label, (360, 360) is on the badge as well, and (150, 600) is on the panel alone.
    void Build() {
        popupCanvas = &MakeCanvas("popup", 5);
        MakeImage("popup.window", *popupCanvas, {800, 1600}, {200, 200});
        mainCanvas = &MakeCanvas("main", 0);
        MakeImage("background", *mainCanvas, {0, 0}, {1080, 1920});
        GameObject& panel = MakeImage("panel", *mainCanvas, {100, 100}, {600, 600});
        MakeButton("panel.button", panel, {100, 100}, {200, 200});
        GameObject& label = MakeRect("panel.label", panel, {100, 100}, {200, 200});
        label.AddComponent<Text>().m_Text = "Play";
        MakeImage("panel.badge", panel, {250, 250}, {100, 100});  // later sibling over the button's corner
    }
    std::string HitName(Vector2 p) {
        UIRaycastHit hit = ui.Raycast(p);
        return hit ? hit.object->Name() : "none";
    }
    // The name must exist, as the result is dereferenced. Inactive objects are found too.
    GameObject& Named(const char* name) { return *rt.FindIncludingInactive(name); }
};

struct HitCase {
    const char* name;
    std::function<void(RaycastTest&)> change;
    Vector2 point;
    const char* expected;
};

TEST_F(RaycastTest, PicksTheTopmostTargetAndSkipsWhatCannotBeHit) {
    const HitCase cases[] = {
        {"text is not a target: the button under it", nullptr, {250, 250}, "panel.button"},
        {"later sibling on top", nullptr, {360, 360}, "panel.badge"},
        {"parent around its children", nullptr, {150, 600}, "panel"},
        {"canvas with higher sort order", nullptr, {900, 1700}, "popup.window"},
        {"outside every rect", nullptr, {-5, 10}, "none"},
        {"inactive object", [](RaycastTest& t) { t.Named("panel.badge").SetActive(false); }, {360, 360},
         "panel.button"},
        {"inactive parent hides its subtree", [](RaycastTest& t) { t.Named("panel").SetActive(false); },
         {250, 250}, "background"},
        {"disabled image", [](RaycastTest& t) { t.Named("panel.button").GetComponent<Image>()->SetEnabled(false); },
         {250, 250}, "panel"},
        {"raycast target off", [](RaycastTest& t) { t.Named("panel").GetComponent<Image>()->m_RaycastTarget = false; },
         {150, 600}, "background"},
        {"label made a target",
         [](RaycastTest& t) { t.Named("panel.label").GetComponent<Text>()->m_RaycastTarget = true; },
         {250, 250}, "panel.label"},
        {"group that does not block", [](RaycastTest& t) {
             // The setting covers the whole subtree, so the button is skipped along with the panel
             // and the background is hit.
             t.Named("panel").AddComponent<CanvasGroup>().m_BlocksRaycasts = false;
         }, {250, 250}, "background"},
        {"disabled nested canvas", [](RaycastTest& t) { t.Named("panel").AddComponent<Canvas>().SetEnabled(false); },
         {250, 250}, "background"},
        {"disabled canvas", [](RaycastTest& t) { t.popupCanvas->GetComponent<Canvas>()->SetEnabled(false); },
         {900, 1700}, "background"},
        {"sort order swapped", [](RaycastTest& t) { t.popupCanvas->GetComponent<Canvas>()->m_SortOrder = -1; },
         {900, 1700}, "background"},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        if (c.change) c.change(*this);
        EXPECT_EQ(HitName(c.point), c.expected);
        EXPECT_EQ(ui.IsPointerOverUI(c.point), std::string(c.expected) != "none");
        // Both canvases must go before the next Build, which reuses the same names: Named could
        // otherwise find an object from an earlier case.
        rt.DestroyImmediate(*popupCanvas);
        rt.DestroyImmediate(*mainCanvas);
        rt.Step();
    }
}

TEST_F(RaycastTest, DrawListIsBackToFrontWithGroupAlpha) {
    Build();
    Named("panel").AddComponent<CanvasGroup>().m_Alpha = 0.5f;
    CanvasGroup& inner = Named("panel.badge").AddComponent<CanvasGroup>();
    inner.m_Alpha = 0.5f;
    std::vector<std::string> names;
    std::vector<float> alphas;
    for (const UIDrawItem& item : ui.DrawList()) {
        names.push_back(item.object->Name());
        alphas.push_back(item.alpha);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"background", "panel", "panel.button", "panel.label", "panel.badge",
                                               "popup.window"}));
    // Nested groups multiply: the badge gets 0.5 * 0.5 = 0.25, while the button and label take the
    // panel's 0.5. The popup is outside the group and stays at 1.
    EXPECT_EQ(alphas, (std::vector<float>{1, 0.5f, 0.5f, 0.5f, 0.25f, 1}));
    // Cuts the badge off from the panel's group, leaving its own 0.5. It is item 4 in the order
    // checked above.
    inner.m_IgnoreParentGroups = true;
    EXPECT_FLOAT_EQ(ui.DrawList()[4].alpha, 0.5f);
}

TEST(UISystemCanvases, CanvasesMadeBeforeTheSystemAndReEnabledOnesAreFound) {
    Runtime rt{RuntimeConfig{}};
    GameObject& canvas = rt.CreateGameObject("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& image = rt.CreateGameObject("image", &canvas);
    image.AddComponent<Image>();
    RectTransform::Require(image).Stretch();
    // Added after the canvas, so the system has to pick up canvases that already exist.
    UISystem& ui = rt.AddSystem<UISystem>();
    EXPECT_EQ(ui.Raycast({10, 10}).object, &image);
    canvas.SetActive(false);
    EXPECT_FALSE(ui.Raycast({10, 10}));
    // No step follows, so the canvas must be found again as soon as it is active.
    canvas.SetActive(true);
    EXPECT_EQ(ui.Raycast({10, 10}).object, &image);
}

}  // namespace
}  // namespace UITest
