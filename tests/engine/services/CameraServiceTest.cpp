/*
 * Runs a camera service through whole runtime frames and checks where the main camera ends up. The
 * fixture builds a tagged camera with one enabled and one disabled rig; the tests enable, move or
 * destroy rigs, step the runtime, then read back the live rig, the switch records and the camera's
 * position and field of view. Changes to rigs show in the camera at the next step, so the checks
 * come after one. Blend and shake lengths are counted in frames of 1/60 s.
 */
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/services/Camera.h"
#include "engine/services/CameraRig.h"
#include "engine/services/CameraService.h"

#include "ServicesTestSupport.h"

namespace {

using namespace Engine;

// The tolerance applies to each axis, not to the distance. A tolerance of 0 demands exact
// equality, used where the camera must land on the rig's own values.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The reference members are initialised in declaration order once the base has built rt, so
// cameraObject has to stay above camera, and both rigs exist by the time the constructor body
// configures them.
class CameraTest : public ServicesTest::Fixture {
protected:
    CameraTest() {
        cameraObject.SetTag("MainCamera");
        wide.GetGameObject().GetTransform().SetPosition({0, 10, -10});
        wide.GetGameObject().GetTransform().SetEulerAngles({45, 0, 0});
        wide.m_FieldOfView = 60;
        closeUp.GetGameObject().GetTransform().SetPosition({4, 2, 0});
        closeUp.m_FieldOfView = 30;
        closeUp.m_Priority = 20;
        // Leaves wide as the only candidate until a test enables this rig.
        closeUp.SetEnabled(false);
    }
    CameraRig& MakeRig(const char* name) { return rt.CreateGameObject(name).AddComponent<CameraRig>(); }
    Vector3 CameraPosition() { return cameraObject.GetTransform().Position(); }
    // Needs at least one recorded switch, so call it only after a step has made a rig live.
    const CameraSwitch& LastSwitch() { return cameras.Switches().Back(); }

    CameraService& cameras = rt.AddSystem<CameraService>(rt);
    GameObject& cameraObject = rt.CreateGameObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    CameraRig& wide = MakeRig("Wide");
    CameraRig& closeUp = MakeRig("CloseUp");
};

TEST_F(CameraTest, FirstRigCutsAndAHigherPriorityRigBlendsInOverTheBlendTime) {
    rt.Step();
    EXPECT_EQ(cameras.LiveRig(), &wide);
    EXPECT_TRUE(wide.IsLive());
    EXPECT_FALSE(cameras.IsBlending());
    ExpectNear(CameraPosition(), {0, 10, -10});
    EXPECT_EQ(camera.m_FieldOfView, 60.f);

    closeUp.SetEnabled(true);
    rt.Step();  // the switch frame still shows where the camera was
    EXPECT_EQ(cameras.LiveRig(), &closeUp);
    EXPECT_EQ(LastSwitch().from, "Wide");
    EXPECT_EQ(LastSwitch().to, "CloseUp");
    // The first step is frame 1, so the switch made in the second is recorded as frame 2.
    EXPECT_EQ(LastSwitch().frame, 2);
    EXPECT_TRUE(cameras.IsBlending());
    ExpectNear(CameraPosition(), {0, 10, -10});

    rt.RunFrames(6);  // a fifth of the blend time: eased in, so well short of a fifth of the way
    const float early = CameraPosition().x;
    EXPECT_GT(early, 0.f);
    // Moving evenly, x would have reached 0.2 * 4 = 0.8 by now; the bound is three quarters of
    // that, 0.6.
    EXPECT_LT(early, 0.2f * 4 * 0.75f);
    // 6 + 23 = 29 frames after the switch, one short of the 30 that make up 0.5 s.
    rt.RunFrames(23);
    EXPECT_TRUE(cameras.IsBlending());
    rt.RunFrames(1);  // 0.5 s after the switch
    EXPECT_FALSE(cameras.IsBlending());
    ExpectNear(CameraPosition(), {4, 2, 0}, 0);
    EXPECT_EQ(camera.m_FieldOfView, 30.f);
    EXPECT_LT(Quaternion::Angle(cameraObject.GetTransform().Rotation(), Quaternion::Identity()), 0.01f);
}

TEST_F(CameraTest, BlendIsHalfWayAtHalfTheBlendTime) {
    cameras.SetBlendTime(1.f);
    rt.Step();
    closeUp.SetEnabled(true);
    // The first of these frames is the switch itself and shows no progress; the other 30 are 0.5 s
    // of the 1 s blend. Half way is (2, 6, -5), with a field of view of (60 + 30) / 2 = 45.
    rt.RunFrames(31);
    ExpectNear(CameraPosition(), Vector3::Lerp({0, 10, -10}, {4, 2, 0}, 0.5f), 1e-3f);
    EXPECT_NEAR(camera.m_FieldOfView, 45.f, 1e-3f);
}

TEST_F(CameraTest, DisablingTheTemporaryRigBlendsBackToTheEarlierOne) {
    rt.Step();
    closeUp.SetEnabled(true);
    rt.RunFrames(10);  // interrupted part-way in
    const Vector3 interrupted = CameraPosition();
    closeUp.SetEnabled(false);
    rt.Step();
    EXPECT_EQ(cameras.LiveRig(), &wide);
    EXPECT_EQ(LastSwitch().from, "CloseUp");
    EXPECT_EQ(LastSwitch().to, "Wide");
    // The new blend starts from the pose on display. Starting from closeUp's own pose would throw
    // the camera to (4, 2, 0) for a frame.
    ExpectNear(CameraPosition(), interrupted);  // no jump
    // The way back takes the full 30 frames, although the first blend was interrupted early.
    rt.RunFrames(30);
    ExpectNear(CameraPosition(), {0, 10, -10}, 0);
    EXPECT_EQ(camera.m_FieldOfView, 60.f);
    EXPECT_EQ(cameras.Switches().Size(), 3u);  // none->Wide, Wide->CloseUp, CloseUp->Wide
}

// A kept object that the rig's view would leave outside the frame pulls the camera back along
// its view until the object is inside the margin, for the frame's current aspect.
TEST_F(CameraTest, TheKeptObjectStaysInsideTheMarginOfTheFrame) {
    GameObject& player = rt.CreateGameObject("Player");
    camera.m_KeepInFrame = player;
    // At 60 degrees and a distance of about 14.1, the half-width is about 14.5 at 16:9 but only
    // 4.6 at 9:16. So x = 8 would fit the wide screen (0.55 of the half-width) and overflows the
    // narrow one (1.74).
    struct Case {
        const char* what;
        Vector3 player;
        float aspect;
        bool pulledBack;
    };
    const Case cases[] = {
        {"in the middle of the view", {0, 0, 0}, 16.f / 9.f, false},
        {"far to the side", {30, 0, 0}, 16.f / 9.f, true},
        {"to the side, on a narrow screen", {8, 0, 0}, 9.f / 16.f, true},
        {"behind the camera", {0, 0, -40}, 16.f / 9.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The source holds on to c, an element of cases, and is still installed for the step after
        // the loop, so cases has to outlive the loop.
        cameras.SetAspectSource([&c] { return c.aspect; });
        player.GetTransform().SetPosition(c.player);
        rt.Step();
        const Transform& t = cameraObject.GetTransform();
        // Undoing the camera's rotation gives the player's place in view space: x to the side, y
        // up, z along the view.
        const Vector3 local = t.Rotation().Inverse() * (c.player - t.Position());
        const float tanHalf = std::tan(camera.m_FieldOfView * 0.5f * Mathf::Deg2Rad);
        // A negative z would make both ratios below negative, and they would pass for a player
        // behind the camera.
        EXPECT_GT(local.z, 0.f);
        // The ratio is the share of the half-frame used, 1 being the edge. The field of view is
        // vertical, so only the horizontal check multiplies by the aspect.
        EXPECT_LE(std::abs(local.x) / (local.z * tanHalf * c.aspect), camera.m_KeepInFrameMargin + 1e-4f);
        EXPECT_LE(std::abs(local.y) / (local.z * tanHalf), camera.m_KeepInFrameMargin + 1e-4f);
        // Pulled straight back: still on the rig's line of sight.
        const Vector3 fromRig = t.Position() - Vector3(0, 10, -10);
        // The cross product with a unit vector has the length of the offset from that line, so 0
        // means no sideways drift. It is also 0 when the camera has not moved, which the next
        // check tells apart.
        EXPECT_NEAR(Vector3::Cross(fromRig, t.Rotation() * Vector3::Forward()).Magnitude(), 0.f, 1e-3f);
        EXPECT_EQ(fromRig.Magnitude() > 1e-3f, c.pulledBack);
    }
    camera.m_KeepInFrameMargin = 7;  // not a fraction of the frame: the default, with a warning
    rt.Step();
    // The step writes the corrected value back into the component's field.
    EXPECT_FLOAT_EQ(camera.m_KeepInFrameMargin, 0.85f);
}

TEST_F(CameraTest, AmongEqualPrioritiesTheRigEnabledLastIsLive) {
    closeUp.m_Priority = wide.m_Priority;
    closeUp.SetEnabled(true);
    rt.Step();
    EXPECT_EQ(cameras.LiveRig(), &closeUp);
    // Going off and on again without a step between still makes wide the latest to be enabled.
    wide.SetEnabled(false);
    wide.SetEnabled(true);
    rt.Step();
    EXPECT_EQ(cameras.LiveRig(), &wide);
    // This relies on the default priority, copied to closeUp above, being greater than 0; in a tie
    // wide would stay live as the last enabled.
    wide.m_Priority = 0;  // priority is read every frame
    rt.Step();
    EXPECT_EQ(cameras.LiveRig(), &closeUp);
}

TEST_F(CameraTest, RigFollowsAndLooksAtItsTargets) {
    GameObject& customer = rt.CreateGameObject("Customer");
    customer.GetTransform().SetPosition({10, 0, 10});
    closeUp.m_Follow = customer;
    closeUp.m_FollowOffset = {0, 3, -5};
    closeUp.m_LookAt = customer;
    closeUp.SetEnabled(true);
    rt.Step();
    // closeUp wins by priority on the very first step, so the camera cuts to it: (10, 0, 10) + (0,
    // 3, -5).
    ExpectNear(CameraPosition(), {10, 3, 5});
    customer.GetTransform().SetPosition({12, 0, 10});
    rt.Step();
    ExpectNear(CameraPosition(), {12, 3, 5});
    const Vector3 forward = cameraObject.GetTransform().Forward();
    // From (12, 3, 5) to the customer at (12, 0, 10) is (0, -3, 5).
    ExpectNear(forward, Vector3(0, -3, 5).Normalized(), 1e-3f);
}

TEST_F(CameraTest, DestroyingTheLiveRigHandsOverToTheNextOne) {
    closeUp.SetEnabled(true);
    rt.Step();
    rt.Destroy(closeUp.GetGameObject());
    rt.Step();
    rt.Step();
    EXPECT_EQ(cameras.LiveRig(), &wide);
    // The switch record still gives the rig's name after its object has been destroyed.
    EXPECT_EQ(LastSwitch().from, "CloseUp");
    EXPECT_EQ(LastSwitch().to, "Wide");
}

TEST_F(CameraTest, ANewSceneCutsToItsRigInsteadOfBlending) {
    rt.Step();
    rt.Scenes().SetSceneBuilder([](Runtime& runtime, Scene&, std::string&) {
        GameObject& cam = runtime.CreateUnbuilt("Street Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        GameObject& rig = runtime.CreateUnbuilt("Street Rig");
        rig.GetTransform().SetPosition({50, 5, 50});
        rig.AddComponent<CameraRig>();
        return true;
    });
    std::string error;
    ASSERT_TRUE(rt.Scenes().LoadSceneNow("Street", &error)) << error;
    rt.Step();
    // The fixture's camera and rigs belong to the earlier scene, so from here on the test goes
    // through the service.
    ASSERT_NE(cameras.MainCamera(), nullptr);
    EXPECT_EQ(cameras.LiveRig()->GetGameObject().Name(), "Street Rig");
    EXPECT_FALSE(cameras.IsBlending());
    // A blend would still show the old position on its switch frame; a cut is already at the new
    // rig.
    ExpectNear(cameras.MainCamera()->GetTransform().Position(), {50, 5, 50}, 0);
}

TEST_F(CameraTest, ShakeDecaysToNothingAndLeavesTheCameraWhereItWas) {
    rt.Step();
    cameras.Shake(0.5f, 0.25f);
    rt.Step();
    const Vector3 offset = cameras.ShakeOffset();
    EXPECT_GT(offset.Magnitude(), 0.f);
    EXPECT_LE(offset.Magnitude(), 0.5f * 1.5f);
    ExpectNear(CameraPosition(), Vector3(0, 10, -10) + offset);
    // The shake lasts 0.25 s, or 15 frames, so these run past its end and the offset must be
    // exactly zero.
    rt.RunFrames(15);
    EXPECT_EQ(cameras.ShakeOffset(), Vector3());
    ExpectNear(CameraPosition(), {0, 10, -10});
}

// With no live rig to set the position each frame, the service has to take off the last offset
// before adding the next. Otherwise the offsets would pile up and the camera would not return to
// (1, 1, 1).
TEST_F(CameraTest, ShakeWithoutRigsMovesTheCameraAndPutsItBack) {
    wide.SetEnabled(false);
    cameraObject.GetTransform().SetPosition({1, 1, 1});
    cameras.Shake(1.f, 0.1f);
    std::vector<Vector3> offsets;
    for (int i = 0; i < 3; ++i) {
        rt.Step();
        offsets.push_back(cameras.ShakeOffset());
        ExpectNear(CameraPosition(), Vector3(1, 1, 1) + offsets.back());
    }
    EXPECT_NE(offsets[0], offsets[1]);
    rt.RunFrames(10);
    ExpectNear(CameraPosition(), {1, 1, 1});

    // The same seed shakes the same way.
    Runtime again(RuntimeConfig{.seed = 7});
    // Seed, strength, duration and frame count all match the fixture's run, so the first offset
    // must be equal to the last bit.
    auto& service = again.AddSystem<CameraService>(again);
    again.CreateGameObject("Camera").AddComponent<Camera>();
    service.Shake(1.f, 0.1f);
    again.Step();
    EXPECT_EQ(service.ShakeOffset(), offsets[0]);
}

}  // namespace
