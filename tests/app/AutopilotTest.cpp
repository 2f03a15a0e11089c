/*
 * Drives the autopilot against a small walker whose movement follows a joystick, and checks that
 * it steers, arrives, lets go and taps buttons. The fixture wires the chain once: the pilot pushes
 * the stick, the walker reads the stick in its update, and the pilot watches the walker as its
 * avatar. Tests give an order, run game time and then look at the walker's position or the click
 * count. A last test leaves the fixture aside, runs the built game as a child process and reads
 * the summary it prints.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "app/Autopilot.h"
#include "app/AutopilotInput.h"
#include "engine/base/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace Engine;

// Walks like the salon's player: while the stick points anywhere it turns toward it at a limited
// rate and walks forward, as fast as the stick is tilted.
class StickWalker : public Component {
public:
    // While this is empty the walker reads a zero direction and stands still.
    Ref<Joystick> m_Stick;
    float m_Speed = 10;
    // At 720 degrees a second half a turn takes 0.25 s; together with a speed of 10 the tightest
    // circle has a radius of about 0.8.
    float m_TurnDegrees = 720;

    void Update() override {
        const Vector2 d = m_Stick ? m_Stick->Direction() : Vector2{};
        // The test is on the squared length, so a tilt below 0.001 counts as released. It also
        // keeps a zero direction from being read as yaw 0, which would turn the walker.
        if (d.SqrMagnitude() < 1e-6f) return;
        const float dt = GetRuntime().GetClock().DeltaTime();
        Transform& t = GetTransform();
        const float current = std::atan2(t.Forward().x, t.Forward().z);
        // Stick x and y map to world x and z, so {0, 1} means walking towards +z at yaw 0.
        const float wanted = std::atan2(d.x, d.y);
        // Brings the difference into the range from minus to plus pi, so the walker takes the
        // shorter way round: from 170 to -170 degrees is 20 degrees, not -340.
        float turn = std::remainder(wanted - current, 2.f * 3.14159265f);
        const float maxTurn = m_TurnDegrees * 3.14159265f / 180.f * dt;
        turn = std::clamp(turn, -maxTurn, maxTurn);
        const float yaw = current + turn;
        t.SetRotation(Quaternion::Euler(0, yaw * 180.f / 3.14159265f, 0));
        // The step follows the facing set just above, not the stick, so a walker that is still
        // turning moves along a curve. The stick's length scales the speed.
        t.SetPosition(t.Position() + t.Forward() * (m_Speed * d.Magnitude() * dt));
    }
};

class AutopilotTest : public ::testing::Test {
public:
    Runtime rt{RuntimeConfig{}};
    UISystem& ui = rt.AddSystem<UISystem>(rt);
    InputSystem& input = rt.AddSystem<InputSystem>();
    PhysicsSystem& physics = rt.AddSystem<PhysicsSystem>();
    Salon::Autopilot& pilot = rt.AddSystem<Salon::Autopilot>();
    // Runs while the fixture is still being built, so it may use only members declared above it;
    // it needs just the runtime.
    GameObject& canvas = MakeCanvas();
    Joystick& stick = canvas.AddComponent<Joystick>();
    GameObject& walker = rt.CreateGameObject("Walker");
    StickWalker& legs = walker.AddComponent<StickWalker>();

    void SetUp() override {
        legs.m_Stick = stick;
        pilot.SetAvatar(&walker);
        rt.Step();
    }

    GameObject& MakeCanvas() {
        GameObject& g = rt.CreateGameObject("Canvas");
        g.AddComponent<Canvas>();
        return g;
    }
    Button& MakeButton(const char* name, Vector2 min, Vector2 size) {
        GameObject& g = rt.CreateGameObject(name, &canvas);
        RectTransform& rect = g.AddComponent<RectTransform>();
        // With anchors and pivot at zero, the given position is the rect's minimum corner: {100,
        // 200} sized {300, 100} has its centre at {250, 250}.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.m_Pivot = {0, 0};
        rect.m_AnchoredPosition = min;
        rect.m_SizeDelta = size;
        g.AddComponent<Image>();
        return g.AddComponent<Button>();
    }
    Vector3 Position() const { return walker.GetTransform().Position(); }
    // Runs until the walk arrives or the time is up; the game seconds it took.
    double WalkUntilArrived(double limit) {
        // Measures game time, not wall time. A walk that has already arrived yields 0, and one
        // that runs out of time yields at least the limit, so callers check the arrival
        // separately.
        const double start = rt.GetClock().Time();
        while (!pilot.WalkArrived() && rt.GetClock().Time() - start < limit) rt.Step();
        return rt.GetClock().Time() - start;
    }
};

TEST_F(AutopilotTest, HoldingTheStickWalksAtFullSpeedAndLettingGoStops) {
    pilot.Hold({0, 1});
    rt.RunSeconds(1.0);
    EXPECT_NEAR(Position().z, 10.f, 0.05f);
    EXPECT_NEAR(Position().x, 0.f, 1e-3f);
    pilot.Stop();
    rt.RunSeconds(1.0);
    EXPECT_NEAR(Position().z, 10.f, 0.05f) << "a released stick stands still";
    // Half a turn at 200 degrees a second takes 0.9 s of walking on a curve; then straight back.
    pilot.Hold({0, -1});
    // Long enough for the turn to finish and the walk back to pass well below the starting 10.
    rt.RunSeconds(2.0);
    EXPECT_LT(Position().z, 10.f);
    EXPECT_NEAR(stick.ExternalDirection().y, -1.f, 1e-6f) << "only the stick's outside direction is used";
}

TEST_F(AutopilotTest, WalksIntoZonesAndToPointsInsideItsTurningCircle) {
    struct Case {
        const char* name;
        Vector3 point;
        bool zone;
    };
    const Case cases[] = {
        {"zone ahead and to the side", {8, 0, 6}, true},
        {"point behind", {0, 0, -6}, false},
        {"point just beside (inside the turning circle)", {1.5f, 0, 0.5f}, false},
        {"small zone close by", {-2, 0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The walker is shared between cases, so it goes back to the origin facing +z; the names
        // "ahead" and "behind" depend on that.
        walker.GetTransform().SetPosition({0, 0, 0});
        walker.GetTransform().SetRotation(Quaternion::Euler(0, 0, 0));
        Salon::SteerTarget target;
        target.point = c.point;
        GameObject* zoneObject = nullptr;
        if (c.zone) {
            zoneObject = &rt.CreateGameObject("Zone");
            zoneObject->GetTransform().SetPosition(c.point);
            auto& box = zoneObject->AddComponent<BoxCollider>();
            box.SetTrigger(true);
            // Reaches 0.8 to either side of the point in x and z.
            box.SetSize({1.6f, 1, 1.6f});
            target.zone = box;
        }
        pilot.WalkTo(target);
        const double took = WalkUntilArrived(15);
        EXPECT_TRUE(pilot.WalkArrived()) << "still at " << Position().x << ", " << Position().z;
        // The limit of 15 merely ends the loop; a walker that circles its target without reaching
        // it fails here.
        EXPECT_LT(took, 6.0);
        if (c.zone) {
            EXPECT_TRUE(Salon::AutopilotSteering::InsideZone(*target.zone, Position(), 0.f));
            // Destroyed after the check above, which still reads the box, so the next case does
            // not start with this zone around.
            rt.Destroy(*zoneObject);
        } else {
            // Distance is taken on the ground plane, leaving height out.
            EXPECT_LE(Vector2::Distance({Position().x, Position().z}, {c.point.x, c.point.z}), target.arriveRadius);
        }
        // Arrived means the stick is let go at once.
        rt.Step();
        // The position is sampled one step after arrival, once the release has reached the walker,
        // and must then hold for ten frames.
        const Vector3 stopped = Position();
        rt.RunFrames(10);
        EXPECT_NEAR(Vector3::Distance(stopped, Position()), 0.f, 1e-4f);
        pilot.Stop();
    }
}

TEST_F(AutopilotTest, TapsPressAButtonAtItsScreenCentreLikeAFinger) {
    Button& button = MakeButton("Buy", {100, 200}, {300, 100});
    int clicks = 0;
    auto sub = button.OnClick.Subscribe([&] { ++clicks; });
    rt.Step();
    auto centre = Salon::ButtonScreenCentre(button);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 250.f, 1e-3f);
    EXPECT_NEAR(centre->y, 250.f, 1e-3f);

    Salon::AutopilotInput& hands = pilot.Input();
    ASSERT_TRUE(hands.Tap(button));
    EXPECT_FALSE(hands.Tap(button)) << "one tap at a time";
    // Enough frames for a whole tap. Exactly one click also shows that the refused second tap was
    // not queued.
    rt.RunFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(hands.Tapping());
    EXPECT_EQ(stick.Direction(), Vector2{}) << "a tap on a button never moves the stick";

    button.m_Interactable = false;
    EXPECT_FALSE(Salon::ButtonScreenCentre(button));
    // Restored so that the next refusal can come only from the inactive object.
    button.m_Interactable = true;
    button.GetGameObject().SetActive(false);
    EXPECT_FALSE(hands.Tap(button));
    rt.RunFrames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AutopilotTest, TargetsAnObjectsZoneOrItsTriggerVolume) {
    GameObject& plain = rt.CreateGameObject("Plain");
    plain.GetTransform().SetPosition({3, 0, 4});
    // Without a trigger volume the target falls back to the object's own position.
    Salon::SteerTarget t = Salon::Autopilot::TargetFor(plain);
    EXPECT_FALSE(t.zone);
    EXPECT_EQ(t.point, (Vector3{3, 0, 4}));

    GameObject& volume = rt.CreateGameObject("Volume");
    volume.AddComponent<BoxCollider>().SetTrigger(true);
    EXPECT_TRUE(Salon::Autopilot::TargetFor(volume).zone);
}

TEST(HeadlessAutoplay, PrintsWhatThePlayerAchievedOnASecondLine) {
    const auto dir = std::filesystem::temp_directory_path() / "salon-autoplay-summary";
    // Leftover progress would break the coin sum below, which relies on starting from an empty
    // save.
    std::filesystem::remove_all(dir);
    const std::string cmd = std::string(SALON_TEST_BINARY_DIR) + "/app/salon --headless --autoplay --quiet --seconds 60 --seed 4 --data-dir " +
                            dir.string() + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    // Reads until the child closes its output. Draining it before pclose matters, as a child with
    // a full pipe would block.
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    // pclose returns a wait status, from which the exit code has to be extracted; the child's
    // output, errors included, is shown on failure.
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(\nautoplay coins_earned=(\d+) coins_spent=(\d+) balance=(\d+) )"
                                                     R"(customers_served=(\d+) chairs_unlocked=(\d+) upgrades_bought=\d+ )"
                                                     R"(adverts_requested=\d+ triggers_fired=(\d+))")))
        << out;
    // Groups count only the bracketed numbers: 1 to 3 are earned, spent and balance, and 6 is the
    // triggers fired. Earning 120 and spending 100 must leave 20.
    EXPECT_EQ(std::stoi(m[1]) - std::stoi(m[2]), std::stoi(m[3])) << "a fresh save starts with no coins";
    EXPECT_GT(std::stoi(m[6]), 0) << "the free spots are opened by walking onto them";
    std::filesystem::remove_all(dir);
}

}  // namespace
