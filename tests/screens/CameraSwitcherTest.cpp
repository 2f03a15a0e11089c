/*
 * Checks how the camera switcher picks one live rig among those configured in a JSON scene. The
 * fixture loads the scene and steps once; the tests then request permanent or temporary switches
 * and read the live rig back from the camera service, not just from the switcher. Temporary
 * switches run on unscaled time and lead back to the rig that was current before them. The last
 * test covers configurations that are incomplete, duplicated or malformed.
 */
#include <gtest/gtest.h>

#include "engine/services/Camera.h"
#include "engine/services/CameraRig.h"
#include "engine/services/CameraService.h"
#include "screens/CameraSwitcher.h"
#include "ScreensTestWorld.h"

namespace {

using namespace Tarvo::Tech;

// The refs name the ids of rigs in the same scene. The Camera numbers are enum values: 0 is the
// default camera, 4 the upgrade unlock camera and 3 the player working camera. Value 1 is left out
// here and is used for the duplicate test.
constexpr const char* kScene = R"({"objects": [
    {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"id": "default", "name": "Default Rig", "position": [0, 16, -12], "components": [{"type": "CameraRig"}]},
    {"id": "unlock", "name": "Unlock Rig", "position": [5, 8, 0], "components": [{"type": "CameraRig"}]},
    {"id": "working", "name": "Working Rig", "position": [-5, 4, 0], "components": [{"type": "CameraRig"}]},
    {"name": "Switcher", "components": [{"type": "CameraSwitcher", "m_Configs": [
        {"VCam": {"ref": "default"}, "Camera": 0},
        {"VCam": {"ref": "unlock"}, "Camera": 4},
        {"VCam": {"ref": "working"}, "Camera": 3}]}]}]})";

class CameraSwitcherTest : public testing::Test {
protected:
    // EXPECT is used because GoogleTest's ASSERT macros cannot be used in a constructor.
    CameraSwitcherTest() {
        EXPECT_TRUE(world.fx.Load(kScene)) << world.fx.Error();
        world.fx.Step();
    }
    CameraSwitcher& Switcher() { return *CameraSwitcher::Instance(); }
    std::string LiveRig() {
        Engine::CameraRig* rig = world.Runtime().GetSystem<Engine::CameraService>()->LiveRig();
        return rig ? rig->GetGameObject().Name() : "none";
    }
    size_t SwitchCount() { return world.Runtime().GetSystem<Engine::CameraService>()->Switches().Size(); }

    ScreensTesting::ScreensWorld world;
};

TEST_F(CameraSwitcherTest, StartsOnTheDefaultRigDrivingTheMainCamera) {
    EXPECT_EQ(LiveRig(), "Default Rig");
    EXPECT_EQ(Switcher().CurrentCamera(), Cameras::DefaultCamera);
    EXPECT_EQ(Switcher().MainCamera.Get(), world.fx.Get<Engine::Camera>("Main Camera"));
}

TEST_F(CameraSwitcherTest, ATemporarySwitchReturnsToThePreviousRigAfterItsRealTimeEvenWhenPaused) {
    // With a time scale of 0 the game clock stands still, so the return can come from unscaled
    // time alone. The checks at 1.95 and 2.05 s bracket the two seconds requested.
    world.Runtime().GetClock().SetTimeScale(0);
    const double start = world.Runtime().GetClock().UnscaledTime();
    Switcher().SwitchCameraTemporary(Cameras::UpgradeUnlockCamera, 2.f);
    world.fx.Step();
    EXPECT_EQ(LiveRig(), "Unlock Rig");
    world.StepUntil(start + 1.95);
    EXPECT_EQ(LiveRig(), "Unlock Rig");
    world.StepUntil(start + 2.05);
    EXPECT_EQ(LiveRig(), "Default Rig");
    EXPECT_EQ(Switcher().CurrentCamera(), Cameras::DefaultCamera);
}

TEST_F(CameraSwitcherTest, APermanentSwitchStaysAndOneToTheCurrentRigDoesNothing) {
    Switcher().SwitchCameraPermanent(Cameras::PlayerWorkingCamera);
    world.fx.Step(600);
    EXPECT_EQ(LiveRig(), "Working Rig");
    // The number of switches and the priority are noted first, because the live rig's name alone
    // would not tell an ignored request from a repeated switch to the same rig.
    const size_t switches = SwitchCount();
    const int priority = world.fx.Get<Engine::CameraRig>("Working Rig")->m_Priority;
    Switcher().SwitchCameraPermanent(Cameras::PlayerWorkingCamera);
    Switcher().SwitchCameraTemporary(Cameras::PlayerWorkingCamera, 0.5f);
    world.fx.Step(120);
    EXPECT_EQ(LiveRig(), "Working Rig");
    EXPECT_EQ(SwitchCount(), switches);
    EXPECT_EQ(world.fx.Get<Engine::CameraRig>("Working Rig")->m_Priority, priority);
}

TEST_F(CameraSwitcherTest, TheTimerRestoresTheRigOfBeforeWhateverWasChosenSince) {
    Switcher().SwitchCameraTemporary(Cameras::UpgradeUnlockCamera, 1.f);
    world.fx.Step(10);
    Switcher().SwitchCameraPermanent(Cameras::PlayerWorkingCamera);
    world.fx.Step(10);
    EXPECT_EQ(LiveRig(), "Working Rig");
    // The three waits add up to 80 frames, about 1.3 s at 60 frames a second, so the one-second
    // timer of the first switch has run out. It goes back to the default rig, overriding the later
    // permanent choice.
    world.fx.Step(60);
    EXPECT_EQ(LiveRig(), "Default Rig");
    // Only one rig is ever switched on.
    int live = 0;
    for (const char* rig : {"Default Rig", "Unlock Rig", "Working Rig"})
        live += world.fx.Get<Engine::CameraRig>(rig)->m_Priority == Switcher().m_LivePriority;
    EXPECT_EQ(live, 1);
}

// Here the rig to be restored is already current when the timer ends, and the restore has to leave
// it live.
TEST_F(CameraSwitcherTest, TheTimerKeepsTheRigOfBeforeWhenItIsCurrentAgain) {
    Switcher().SwitchCameraTemporary(Cameras::UpgradeUnlockCamera, 1.f);
    world.fx.Step(10);
    Switcher().SwitchCameraPermanent(Cameras::DefaultCamera);
    world.fx.Step(70);
    EXPECT_EQ(LiveRig(), "Default Rig");
    EXPECT_EQ(Switcher().CurrentCamera(), Cameras::DefaultCamera);
}

TEST_F(CameraSwitcherTest, MissingAndDuplicateNamesAreReported) {
    ScreensTesting::LogCapture log;
    // No config in the scene carries this name, so the request is logged and the current camera
    // stays.
    Switcher().SwitchCameraPermanent(Cameras::MoneyCollectionCamera);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"no config is named MoneyCollectionCamera"}));
    EXPECT_EQ(Switcher().CurrentCamera(), Cameras::DefaultCamera);

    // Both configs use value 1. The scene still loads, and the error names 'B', the second of the
    // two; the missing default camera is reported as well.
    ASSERT_TRUE(world.fx.Load(R"({"objects": [
        {"id": "a", "name": "A", "components": [{"type": "CameraRig"}]},
        {"id": "b", "name": "B", "components": [{"type": "CameraRig"}]},
        {"name": "Switcher", "components": [{"type": "CameraSwitcher", "m_Configs": [
            {"VCam": {"ref": "a"}, "Camera": 1}, {"VCam": {"ref": "b"}, "Camera": 1}]}]}]})"))
        << world.fx.Error();
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"StylistUpgradeCamera is configured twice", "'B'"}));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"no config is named DefaultCamera"}));

    // An unknown key is treated more strictly than a missing or repeated camera: the load itself
    // fails, and the error names the key.
    EXPECT_FALSE(world.fx.Load(R"({"objects": [{"name": "Switcher", "components": [
        {"type": "CameraSwitcher", "m_Configs": [{"Rig": 1}]}]}]})"));
    EXPECT_NE(world.fx.Error().find("unknown key \"Rig\""), std::string::npos) << world.fx.Error();
}

}  // namespace
