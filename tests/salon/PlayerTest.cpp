/*
 * Checks how the player walks, turns, works at a chair and animates, using the shipped Player
 * template on a flat floor with navigation. The fixture builds a fresh run, wires a joystick into
 * the movement handler and advances time briefly before a test body starts. Tests then feed in a
 * finger, an outside stick direction or a state change, move game time on, and read back position,
 * facing, animator values, cameras or haptic pulses. Input has to be set before the time step that
 * is meant to consume it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/services/Animator.h"
#include "engine/services/CameraRig.h"
#include "engine/services/HapticsService.h"
#include "engine/services/ParticleEmitter.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "salon/JoystickBasedMovementHandler.h"
#include "salon/SalonChair.h"
#include "tests/salon/PlayerFloor.h"

namespace {

using namespace PlayerTesting;
using Engine::Vector2;
using Engine::Vector3;

// GoogleTest constructs this fixture anew for each test, so a player moved or put to work by one
// test does not carry over to the next.
class Player : public ::testing::Test {
protected:
    Player() : run(data.Path()), player(run.MakePlayer()) {
        Engine::GameObject& stickObject = run.Runtime().CreateGameObject("Joystick");
        stick = &stickObject.AddComponent<Engine::Joystick>();
        // The joystick is an object of its own, so the handler's reference to it is set by hand
        // before time first advances.
        Handler().m_JoyStick = Engine::RefTo(stick);
        run.RunFor(0.1);  // the surface is built and the agent placed on it
    }

    // Needs a player whose handler is of this type, because the cast gives null for another one.
    JoystickBasedMovementHandler& Handler() { return *dynamic_cast<JoystickBasedMovementHandler*>(player.MovementHandler()); }
    Engine::InputSystem& Input() { return run.Salon().System<Engine::InputSystem>(); }
    Vector3 Position() { return player.GetTransform().Position(); }

    // Declaration order matters: members are initialised from top to bottom, so the directory
    // exists before the run that takes its path, and the run before the player made in it.
    // Destruction goes the other way, so the run ends before the directory object does.
    TempDir data{"player-data"};
    PlayerRun run;
    PlayerController& player;
    Engine::Joystick* stick = nullptr;
};

TEST_F(Player, TheTemplateWiresTheMovementHandlerAndTheStack) {
    EXPECT_EQ(PlayerController::Instance(), &player);
    EXPECT_EQ(player.GetGameObject().Tag(), "Player");
    ASSERT_NE(player.MovementHandler(), nullptr);
    EXPECT_NE(dynamic_cast<JoystickBasedMovementHandler*>(player.MovementHandler()), nullptr);
    EXPECT_NE(player.PlayerStackManager(), nullptr);
    EXPECT_FALSE(Handler().m_Agent->UpdateRotation()) << "the handler alone turns the character";
    EXPECT_EQ(Handler().m_MoveSpeed, 10.f);
}

// One row of input and the walk it must produce from a start facing +z. Distance is tilt times the
// move speed of 10: half a tilt held for one second covers 5 units, or 10 when the magnitude is
// ignored.
struct WalkCase {
    const char* name;
    bool finger;        // one finger held still on the screen
    Vector2 external;   // the stick's outside direction
    Vector3 travelled;  // in one second
    Vector3 facing;
    bool ignoreSwipeMagnitude = false;  // as the template ships: the tilt sets the speed
};

class Walking : public Player, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walking, WalksWhileInputIsHeldAndStopsOnRelease) {
    const WalkCase& c = GetParam();
    Handler().m_IgnoreSwipeMagnitude = c.ignoreSwipeMagnitude;
    if (c.finger) Input().InjectFingerDown(1, {400, 300});
    stick->SetExternalDirection(c.external);
    const Vector3 start = Position();
    run.RunFor(1.0);
    const Vector3 moved = Position() - start;
    EXPECT_NEAR(moved.x, c.travelled.x, 0.5f);
    EXPECT_NEAR(moved.z, c.travelled.z, 0.5f);
    EXPECT_NEAR(moved.y, 0.f, 1e-3f);
    const Vector3 forward = player.GetTransform().Forward();
    EXPECT_NEAR(forward.x, c.facing.x, 0.02f);
    EXPECT_NEAR(forward.z, c.facing.z, 0.02f);

    // Letting go stops the player where it is.
    if (c.finger) Input().InjectFingerUp(1, {400, 300});
    stick->SetExternalDirection({});
    // A short settling run lets the release take effect, so the half second after it measures
    // drift alone.
    run.RunFor(0.05);
    const Vector3 stopped = Position();
    run.RunFor(0.5);
    EXPECT_NEAR((Position() - stopped).Magnitude(), 0.f, 1e-3f);
    EXPECT_FALSE(Handler().CanMove());
}

// The last argument turns a row's name into the test's suffix, so names must be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Input, Walking,
    ::testing::Values(WalkCase{"FingerWithCentredStickWhenTheMagnitudeIsIgnored", true, {}, {0, 0, 10}, {0, 0, 1}, true},
                      WalkCase{"NoInput", false, {}, {0, 0, 0}, {0, 0, 1}},
                      // A quarter turn at 720 degrees a second is an arc of radius 10 / 12.57 over 0.125 s,
                      // then 0.875 s straight on.
                      WalkCase{"OutsideDirectionWithoutAFinger", false, {1, 0}, {9.55f, 0, 0.8f}, {1, 0, 0}},
                      WalkCase{"HalfTiltWalksAtHalfSpeed", false, {0, 0.5f}, {0, 0, 5}, {0, 0, 1}},
                      WalkCase{"HalfTiltAtFullSpeedWhenTheMagnitudeIsIgnored", false, {0, 0.5f}, {0, 0, 10}, {0, 0, 1}, true},
                      WalkCase{"FingerWithCentredStick", true, {}, {0, 0, 0}, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Turning from +z to -z is a half turn, 0.25 s at 720 degrees a second, so two seconds leave ample
// time to walk back past the start.
TEST_F(Player, AnOutsideDirectionCountsAsAFingerDownAndSteers) {
    stick->SetExternalDirection({0, -1});
    run.Runtime().Step();
    EXPECT_TRUE(Handler().CanMove());
    EXPECT_NEAR(Handler().MovementDirection().z, -1.f, 1e-4f);
    run.RunFor(2.0);
    EXPECT_LT(player.GetTransform().Forward().z, -0.99f);
    EXPECT_LT(Position().z, 0.f);
}

TEST_F(Player, WorkingStatesShowTheirToolsCameraAndRepeatHaptics) {
    Engine::Runtime& rt = run.Runtime();
    Engine::GameObject& rigs = rt.CreateGameObject("Cameras");
    // Kept inactive until both rigs and their entries in the switcher's list are in place.
    rigs.SetActive(false);
    auto& switcher = rigs.AddComponent<CameraSwitcher>();
    for (Cameras camera : {Cameras::DefaultCamera, Cameras::PlayerWorkingCamera}) {
        auto& rig = rt.CreateGameObject(std::string(kCamerasNames.ToName(camera)), &rigs).AddComponent<Engine::CameraRig>();
        switcher.m_Configs.push_back({rig, camera});
    }
    rigs.SetActive(true);
    run.RunFor(0.5);

    Engine::Animator& body = *player.m_PlayerAnimator;
    auto& haptics = run.Salon().System<Engine::HapticsService>();
    // A pair of scissors counts when it is both shown and cutting, a spray can as soon as it is
    // shown, so {2, 0} means two working scissors and no can.
    auto toolsShown = [&] {
        int scissors = 0, cans = 0;
        for (auto& s : player.m_SissorsAnimator) scissors += s->GetGameObject().ActiveSelf() && s->GetBool("Cut");
        for (auto& c : player.m_SprayCans) cans += c->ActiveSelf();
        return std::pair{scissors, cans};
    };
    // Pulses from a state change until `seconds` later.
    auto pulsesAfter = [&](PlayerController::PlayerState state, double seconds) {
        const size_t before = haptics.Played().Size();
        player.ChangeState(state);
        run.RunFor(seconds);
        return haptics.Played().Size() - before;
    };

    player.ChangeState(PlayerController::PlayerState::IDLE);
    EXPECT_FALSE(body.IsTriggerSet("Reset")) << "the same state changes nothing";

    // Pulses fall at 0, 0.5, 1.0 and 1.5 s. Stopping at 1.95 s keeps the one due at 2.0 s out of
    // the count whatever the frame rounding.
    EXPECT_EQ(pulsesAfter(PlayerController::PlayerState::CUTTING, 1.95), 4u) << "at once, then every half second";
    EXPECT_EQ(switcher.CurrentCamera(), Cameras::PlayerWorkingCamera);
    EXPECT_TRUE(body.GetBool("Cutting"));
    EXPECT_EQ(toolsShown(), (std::pair{2, 0}));
    EXPECT_FALSE(player.m_DyeingParticle->IsPlaying());

    run.RunFor(0.3);  // past the haptic cooldown
    // Pulses that get through fall at 0, 0.3, 0.6 and so on up to 1.8 s, which makes seven.
    EXPECT_EQ(pulsesAfter(PlayerController::PlayerState::DYEING, 1.95), 7u)
        << "every 0.15 s, thinned by the haptic cooldown to every 0.3 s";
    EXPECT_TRUE(body.GetBool("Dye"));
    EXPECT_EQ(toolsShown().second, 1);
    EXPECT_TRUE(player.m_DyeingParticle->IsPlaying());

    player.ChangeState(PlayerController::PlayerState::IDLE);
    EXPECT_TRUE(body.IsTriggerSet("Reset"));
    EXPECT_FALSE(body.GetBool("Cutting"));
    EXPECT_FALSE(body.GetBool("Dye"));
    EXPECT_EQ(toolsShown(), (std::pair{0, 0}));
    // The zero count above would also be met by scissors that are visible but not cutting, so
    // hiding is checked separately.
    for (auto& s : player.m_SissorsAnimator) EXPECT_FALSE(s->GetGameObject().ActiveSelf());
    EXPECT_FALSE(player.m_DyeingParticle->IsPlaying());
    EXPECT_EQ(switcher.CurrentCamera(), Cameras::DefaultCamera);
    const size_t before = haptics.Played().Size();
    run.RunFor(2.0);
    EXPECT_EQ(haptics.Played().Size(), before) << "the repeat is cancelled";
}

// The chair is yawed 90 degrees, so its forward is +x, while the player starts facing +z. The spot
// lies off the chair's centre and 3 units up, which tells the two positions apart and shows that
// height is ignored.
TEST_F(Player, AtAChairThePlayerSlidesToItsSpotAndTurnsWithItWhileWorking) {
    Engine::Runtime& rt = run.Runtime();
    Engine::GameObject& chairObject = rt.CreateGameObject("Chair");
    chairObject.SetActive(false);
    chairObject.GetTransform().SetPosition({4, 0, 4});
    chairObject.GetTransform().SetEulerAngles({0, 90, 0});
    auto& chair = chairObject.AddComponent<SalonChair>();
    Engine::GameObject& spot = rt.CreateGameObject("PlayerSpot", &chairObject);
    spot.GetTransform().SetPosition({5, 3, 3});
    chair.PlayerPosition = spot;
    chairObject.SetActive(true);

    const float height = Position().y;
    player.SetHaircutChairDirection(chair);
    player.ChangeState(PlayerController::PlayerState::CUTTING);
    Input().InjectFingerDown(1, {400, 300});  // a held finger does not walk a working player
    // The quarter turn takes 90 / 200 = 0.45 s, so it is complete within this run.
    run.RunFor(0.6);
    EXPECT_NEAR(Position().x, 5.f, 0.05f);
    EXPECT_NEAR(Position().z, 3.f, 0.05f);
    EXPECT_NEAR(Position().y, height, 1e-3f) << "the spot's height is not taken";
    EXPECT_NEAR(player.GetTransform().Forward().x, 1.f, 0.01f) << "90 degrees at 200 a second";
    EXPECT_NEAR(player.m_HaircutLookDirecton.x, 1.f, 1e-4f);
    run.RunFor(0.5);
    EXPECT_NEAR(Position().x, 5.f, 0.05f);
    EXPECT_NEAR(Position().z, 3.f, 0.05f);
}

TEST_F(Player, TheWalkAnimationBlendsTowardTheStickDeflection) {
    Engine::Animator& body = *player.m_PlayerAnimator;
    EXPECT_NEAR(body.GetFloat("Forward"), 0.2f, 1e-4f) << "clamped to 0.2 when still";
    stick->SetExternalDirection({0, 1});
    run.RunFor(0.1);
    // After 0.1 s the value has risen by 5 * 0.1 = 0.5. The tolerance of 0.05 allows for a frame
    // more or less.
    EXPECT_NEAR(player.m_CurrentAnimSpeed, 0.5f, 0.05f) << "5 a second toward the target";
    run.RunFor(0.5);
    EXPECT_NEAR(player.m_CurrentAnimSpeed, 1.f, 1e-4f);
    // The clamp applies to the animator parameter, not to the stored speed, which has reached 1.
    EXPECT_NEAR(body.GetFloat("Forward"), 0.7f, 1e-4f) << "clamped to 0.7";
}

}  // namespace
