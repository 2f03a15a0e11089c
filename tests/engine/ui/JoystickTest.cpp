#include "UITestFixture.h"
#include "engine/ui/Joystick.h"

namespace UITest {
namespace {

// A stick with a 100 pixel range and a 0.1 dead zone, outside any canvas; a button on the screen.
class JoystickTest : public UIFixture {
protected:
    GameObject& canvas = MakeCanvas("hud");
    Button& button = MakeButton("button", canvas, {800, 100}, {200, 200});
    Joystick& stick = rt.CreateGameObject("stick").AddComponent<Joystick>();

    void SetUp() override {
        stick.m_HandleRange = 100;
        stick.m_DeadZone = 0.1f;
        rt.Step();
    }
    void Press(Vector2 at, int id = 1) {
        input.InjectFingerDown(id, at);
        rt.Step();
    }
    void Drag(Vector2 to, int id = 1) {
        input.InjectFingerMove(id, to);
        rt.Step();
    }
    void Release(int id = 1) {
        input.InjectFingerUp(id, input.FindFinger(id)->position);
        rt.Step();
    }
};

::testing::AssertionResult Near(Vector2 a, Vector2 b) {
    if (std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") expected (" << b.x << ", " << b.y << ")";
}

struct DragCase {
    const char* name;
    bool snapX, snapY;
    Vector2 offset;
    Vector2 direction;
};

TEST_F(JoystickTest, DragGivesTheScaledDirection) {
    const DragCase cases[] = {
        {"half right", false, false, {50, 0}, {0.5f, 0}},
        {"most of the way down", false, false, {0, -80}, {0, -0.8f}},
        {"diagonal", false, false, {-60, 80}, {-0.6f, 0.8f}},
        {"inside the dead zone", false, false, {5, 5}, {0, 0}},
        {"beyond the range: clamped", false, false, {300, 400}, {0.6f, 0.8f}},
        {"snapped horizontally", true, false, {40, 0}, {1, 0}},
        {"snapped both ways: back on the circle", true, true, {50, 50}, {0.70710677f, 0.70710677f}},
    };
    const Vector2 base{400, 900};
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        stick.m_SnapX = c.snapX;
        stick.m_SnapY = c.snapY;
        Press(base);
        EXPECT_TRUE(stick.IsVisible());
        EXPECT_EQ(stick.BasePosition(), base);
        Drag(base + c.offset);
        EXPECT_TRUE(Near(stick.Direction(), c.direction));
        EXPECT_FLOAT_EQ(stick.Horizontal(), stick.Direction().x);
        EXPECT_LE(Vector2::Distance(stick.HandlePosition(), base), 100.f + 1e-3f);
        Release();
        EXPECT_EQ(stick.Direction(), Vector2{});
        EXPECT_FALSE(stick.IsVisible());
    }
}

TEST_F(JoystickTest, FingerOverAButtonLeavesTheStickAlone) {
    int clicks = 0;
    auto sub = button.OnClick.Subscribe([&] { ++clicks; });
    Press({900, 200});
    Drag({400, 200});
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_EQ(stick.Direction(), Vector2{});
    // A second finger off the UI takes the stick while the first stays on its button.
    Press({300, 300}, 2);
    Drag({300, 400}, 2);
    EXPECT_EQ(stick.FingerId(), 2);
    EXPECT_TRUE(Near(stick.Direction(), {0, 1}));
    Press({600, 600}, 3);  // a third finger does not steal it
    EXPECT_EQ(stick.FingerId(), 2);
    Release(2);
    EXPECT_FALSE(stick.IsHeld());
    Release(1);
    EXPECT_EQ(clicks, 0);  // released away from the button
}

TEST_F(JoystickTest, ExternalDirectionWhenNoFingerHoldsIt) {
    stick.SetExternalDirection({1, 1});
    EXPECT_TRUE(Near(stick.Direction(), {0.70710677f, 0.70710677f}));
    Press({400, 400});
    Drag({400, 350});
    EXPECT_TRUE(Near(stick.Direction(), {0, -0.5f}));  // the finger wins while down
    Release();
    EXPECT_TRUE(Near(stick.Direction(), {0.70710677f, 0.70710677f}));
    stick.SetExternalDirection({0.05f, 0});
    EXPECT_EQ(stick.Direction(), Vector2{});
}

TEST_F(JoystickTest, ZoneAndCanvasScale) {
    ui.SetScreenSize({540, 960});  // the hud canvas now has half a pixel per unit
    GameObject& zone = MakeImage("zone", canvas, {0, 0}, {540, 960});  // the left half of the canvas
    stick.GetGameObject().GetTransform().SetParent(&zone);
    stick.m_Zone = Engine::RefTo(zone.GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(stick.RangePixels(), 50.f);

    Press({400, 400});  // right half of the screen: outside the zone
    EXPECT_FALSE(stick.IsHeld());
    Release();
    Press({100, 400});  // on the zone's own graphic
    Drag({125, 400});
    EXPECT_TRUE(Near(stick.Direction(), {0.5f, 0}));
    Release();
    MakeButton("zone.button", zone, {0, 0}, {100, 100});  // a button inside the zone keeps its presses
    Press({20, 20});
    EXPECT_FALSE(stick.IsHeld());
    Release();
}

TEST_F(JoystickTest, DisablingReleases) {
    Press({400, 400});
    Drag({450, 400});
    stick.SetEnabled(false);
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_EQ(stick.Direction(), Vector2{});
    stick.SetEnabled(true);
    Drag({500, 400});
    EXPECT_FALSE(stick.IsHeld());  // the same finger does not come back
}

}  // namespace
}  // namespace UITest
