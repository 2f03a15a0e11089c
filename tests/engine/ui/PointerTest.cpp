/*
 * Feeds injected fingers and hover positions through whole frames and checks what buttons, toggles
 * and toggle groups make of them. The fixture builds one canvas with one button and counts its
 * clicks. Injected input takes effect when the runtime steps, so the tests inject, step and then
 * look at the state.
 */
#include <functional>

#include "UITestFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace UITest {
namespace {

// The button spans x 100 to 300 and y 100 to 200, so this point is on it and kOutside is clear of
// it.
constexpr Vector2 kInside{150, 150};
constexpr Vector2 kOutside{500, 500};

// The members are public because the setup functions in the case table are lambdas that reach them
// through a PointerTest reference.
class PointerTest : public UIFixture {
public:
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    Subscription clickSub;

    void Build() {
        canvas = &MakeCanvas("canvas");
        button = &MakeButton("button", *canvas, {100, 100}, {200, 100});
        clicks = 0;
        // Assigning replaces the subscription to the previous button when a test builds again.
        clickSub = button->OnClick.Subscribe([this] { ++clicks; });
    }
    void SetUp() override { Build(); }
};

struct ClickCase {
    const char* name;
    // Changes the freshly built scene before the tap; null leaves it as built.
    std::function<void(PointerTest&)> setup;
    Vector2 down, up;
    int clicks;
};

TEST_F(PointerTest, ButtonClicksOnReleaseOverTheElementItWentDownOn) {
    const ClickCase cases[] = {
        {"down and up inside", nullptr, kInside, {290, 190}, 1},
        {"released outside", nullptr, kInside, kOutside, 0},
        {"went down outside", nullptr, kOutside, kInside, 0},
        {"not interactable", [](PointerTest& t) { t.button->m_Interactable = false; }, kInside, kInside, 0},
        {"group not interactable",
         [](PointerTest& t) { t.canvas->AddComponent<CanvasGroup>().m_Interactable = false; }, kInside, kInside, 0},
        {"down on a child graphic bubbles up",
         [](PointerTest& t) { t.MakeImage("icon", t.button->GetGameObject(), {10, 10}, {50, 50}); }, {120, 120},
         kInside, 1},
        {"covered by a later sibling", [](PointerTest& t) { t.MakeImage("cover", *t.canvas, {0, 0}, {400, 400}); },
         kInside, kInside, 0},
        {"button disabled: nothing takes the press",
         [](PointerTest& t) { t.button->SetEnabled(false); }, kInside, kInside, 0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the button and whatever the last setup added with it, so cases do not affect each
        // other. The canvas and button pointers are stale until Build sets them again.
        rt.DestroyImmediate(*canvas);
        rt.Step();
        Build();
        // Calling an empty std::function would throw.
        if (c.setup) c.setup(*this);
        Tap(c.down, c.up);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// A layer above the game (an advert) takes the events it wants before the UI sees them, and a
// cover over the screen ends the fingers the game held without the click their release would make.
TEST_F(PointerTest, ALayerAboveTakesFingersAndACoverEndsHeldOnesWithoutAClick) {
    std::vector<int> above;
    // Only finger 5 is claimed; for the others the handler returns without touching the flag, and
    // the event goes on to the game.
    Subscription layer = input.OnInjected.Subscribe([&](const InputSystem::FingerEvent& e, bool& taken) {
        if (e.id != 5) return;
        above.push_back(static_cast<int>(e.kind));
        taken = true;
    });
    Tap(kInside, kInside, 5);
    EXPECT_EQ(clicks, 0);
    // Without a move in between, the layer gets two events, one for the press and one for the
    // release.
    EXPECT_EQ(above, (std::vector<int>{0, 2}));
    Tap(kInside, kInside, 1);
    EXPECT_EQ(clicks, 1) << "another finger still reaches the game";

    input.InjectFingerDown(2, kInside);
    rt.Step();
    input.CancelFingers();
    input.InjectFingerUp(2, kInside);  // a late release of the covered finger changes nothing
    rt.Step();
    // The cancelled finger can still be found in this frame, marked as such, and is gone after the
    // next two.
    EXPECT_TRUE(input.FindFinger(2) && input.FindFinger(2)->cancelled);
    rt.RunFrames(2);
    // Still the one click from finger 1; finger 2 went down and up on the button without adding
    // any.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(input.Fingers().empty());
}

TEST_F(PointerTest, ClickComesOnTheFrameTheFingerEnds) {
    input.InjectFingerDown(1, kInside);
    // The release waits for the second step, so game code that looks once per frame still sees the
    // finger begin.
    input.InjectFingerUp(1, kInside);  // a tap shorter than a frame still spans two
    rt.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(input.Fingers().at(0).phase, FingerPhase::Began);
    rt.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input.Fingers().at(0).phase, FingerPhase::Ended);
}

TEST_F(PointerTest, VisualStateFollowsTheFingerAndTheHover) {
    EXPECT_EQ(button->State(), SelectionState::Normal);
    input.InjectFingerDown(1, kInside);
    rt.Step();
    EXPECT_EQ(button->State(), SelectionState::Pressed);
    // The button keeps the finger that went down on it: outside it only looks released, and moving
    // back presses it again without a new touch.
    input.InjectFingerMove(1, kOutside);
    rt.Step();
    EXPECT_EQ(button->State(), SelectionState::Normal);
    input.InjectFingerMove(1, kInside);
    rt.Step();
    EXPECT_EQ(button->State(), SelectionState::Pressed);
    input.InjectFingerUp(1, kInside);
    rt.Step();
    EXPECT_EQ(button->State(), SelectionState::Normal);

    input.InjectHover(kInside);
    rt.Step();
    EXPECT_EQ(button->State(), SelectionState::Highlighted);
    // No value means that no pointer hovers anywhere.
    input.InjectHover(std::nullopt);
    rt.Step();
    EXPECT_EQ(button->State(), SelectionState::Normal);
    button->m_Interactable = false;
    // No step comes before this check: the state follows the flag immediately.
    EXPECT_EQ(button->State(), SelectionState::Disabled);
}

TEST_F(PointerTest, ToggleFlipsAndReportsItsValue) {
    // Covers 400 to 500 on both axes. The check graphic is its child and lies over the tapped
    // centre, so a press that lands on it has to bubble up to the toggle.
    Toggle& toggle = MakeImage("toggle", *canvas, {400, 400}, {100, 100}).AddComponent<Toggle>();
    Image& check = *MakeImage("check", toggle.GetGameObject(), {10, 10}, {80, 80}).GetComponent<Image>();
    toggle.m_Graphic = check;
    std::vector<bool> values;
    auto sub = toggle.OnValueChanged.Subscribe([&](bool on) { values.push_back(on); });

    Tap({450, 450}, {450, 450});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());
    Tap({450, 450}, {450, 450});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(check.Enabled());
    // Released off the toggle, so it neither flips nor adds a third value.
    Tap({450, 450}, {900, 900});
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

TEST_F(PointerTest, ToggleGroupKeepsOneOn) {
    ToggleGroup& group = canvas->AddComponent<ToggleGroup>();
    Toggle& a = MakeImage("a", *canvas, {400, 400}, {100, 100}).AddComponent<Toggle>();
    Toggle& b = MakeImage("b", *canvas, {600, 400}, {100, 100}).AddComponent<Toggle>();
    a.SetGroup(&group);
    b.SetGroup(&group);
    // Set before subscribing, so that aValues records only what the group does to it.
    a.SetIsOn(true);
    std::vector<bool> aValues;
    auto sub = a.OnValueChanged.Subscribe([&](bool on) { aValues.push_back(on); });

    Tap({650, 450}, {650, 450});
    EXPECT_TRUE(b.IsOn());
    EXPECT_FALSE(a.IsOn());
    // Being switched off by the group is reported like any other change, and exactly once.
    EXPECT_EQ(aValues, std::vector<bool>{false});
    Tap({650, 450}, {650, 450});  // the last one on cannot be switched off
    EXPECT_TRUE(b.IsOn());
    group.m_AllowSwitchOff = true;
    Tap({650, 450}, {650, 450});
    EXPECT_FALSE(b.IsOn());
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(PointerTest, PressOverUIMarksTheFinger) {
    std::vector<bool> overUI;
    // The mark has to be set before this event is raised, because handlers use it to tell UI
    // presses from the rest.
    auto sub = input.OnFingerDown.Subscribe([&](const Finger& f) { overUI.push_back(f.overUI); });
    input.InjectFingerDown(1, kInside);
    input.InjectFingerDown(2, kOutside);
    rt.Step();
    EXPECT_EQ(overUI, (std::vector<bool>{true, false}));
    EXPECT_EQ(input.FindFinger(1)->uiObject.Get(), &button->GetGameObject());
}

}  // namespace
}  // namespace UITest
