/*
 * Drops, pushes and lifts coin-like bodies and checks where they end up and whether they sleep.
 * The coin is 0.1 thick, so at rest its center is 0.05 above the floor height, and the tests rely
 * on that offset. They also pin down what wakes a sleeping body: an impulse, or its transform
 * being moved from outside.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestSupport.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsFixture {
protected:
    // A coin: a thin box whose bottom rests on the floor.
    Rigidbody& Coin(Vector3 at, float mass = 1.f) {
        GameObject& g = rt.CreateGameObject("coin");
        g.GetTransform().SetPosition(at);
        g.AddComponent<BoxCollider>().SetSize({0.3f, 0.1f, 0.3f});
        Rigidbody& body = g.AddComponent<Rigidbody>();
        body.SetMass(mass);
        return body;
    }
};

}  // namespace

TEST_F(RigidbodyTest, FallsBouncesAndSettlesOnTheFloor) {
    Rigidbody& coin = Coin({0, 2, 0});
    coin.SetFloorHeight(0.5f);
    Transform& t = coin.GetTransform();
    // Starts above the drop height of 2, so the first frame already replaces it.
    float lowest = 10;
    int bounces = 0;
    bool wasRising = false;
    for (int frame = 0; frame < 180; ++frame) {
        rt.Step();
        lowest = std::min(lowest, t.Position().y);
        bool rising = coin.Velocity().y > 0;
        // Counts only the change from not rising to rising, since one bounce lasts several frames.
        if (rising && !wasRising) ++bounces;
        wasRising = rising;
    }
    EXPECT_GE(lowest, 0.55f - 1e-4f);  // the bottom never sinks below the floor
    EXPECT_GE(bounces, 1);
    EXPECT_LE(bounces, 4);
    EXPECT_NEAR(t.Position().y, 0.55f, 1e-4f);
    EXPECT_TRUE(coin.IsSleeping());
    EXPECT_EQ(coin.Velocity(), Vector3::Zero());
    // Once asleep the coin must hold its place exactly, so the comparison has no tolerance.
    const float settled = t.Position().x;
    rt.RunFrames(10);
    EXPECT_EQ(t.Position().x, settled);
}

TEST_F(RigidbodyTest, ImpulseMovesItAndFrictionStopsIt) {
    Rigidbody& light = Coin({0, 0.05f, 0}, 1.f);
    Rigidbody& heavy = Coin({0, 0.05f, 5}, 2.f);
    // Gives the coins a few frames to fall asleep on the floor, so that the impulse has a sleeping
    // body to wake.
    rt.RunFrames(5);
    ASSERT_TRUE(light.IsSleeping());
    light.AddImpulse({2, 0, 0});
    heavy.AddImpulse({2, 0, 0});
    EXPECT_FALSE(light.IsSleeping());
    // The velocity changes at the call, before any step, by impulse over mass: 2 / 1 = 2 and 2 / 2
    // = 1.
    EXPECT_FLOAT_EQ(light.Velocity().x, 2.f);
    EXPECT_FLOAT_EQ(heavy.Velocity().x, 1.f);
    rt.RunSeconds(2);
    const float lightDistance = light.GetTransform().Position().x;
    const float heavyDistance = heavy.GetTransform().Position().x;
    // v^2 / (2 mu g) with mu = 0.6: about 0.34 m and a quarter of that.
    EXPECT_NEAR(lightDistance, 2.f * 2.f / (2 * 0.6f * 9.81f), 0.03f);
    // Stopping distance grows with the square of the speed, so half the speed gives a quarter of
    // the way, about 0.085 m.
    EXPECT_NEAR(heavyDistance, lightDistance / 4, 0.02f);
    EXPECT_TRUE(light.IsSleeping());

    light.AddImpulse({0, 3, 0});  // a hop comes back down where it left
    rt.Step();
    EXPECT_GT(light.GetTransform().Position().y, 0.05f);
    rt.RunSeconds(2);
    EXPECT_NEAR(light.GetTransform().Position().y, 0.05f, 1e-4f);
    // The impulse was purely upward, so the hop must leave x as it was.
    EXPECT_FLOAT_EQ(light.GetTransform().Position().x, lightDistance);
}

TEST_F(RigidbodyTest, KinematicAndMovedBodies) {
    Rigidbody& held = Coin({0, 3, 0});
    held.SetKinematic(true);
    Rigidbody& dropped = Coin({2, 0.05f, 0});
    rt.RunFrames(30);
    EXPECT_EQ(held.GetTransform().Position().y, 3.f);
    ASSERT_TRUE(dropped.IsSleeping());
    // Writing the transform of a sleeping body has to wake it, or the coin would stay hanging at
    // height 1.
    dropped.GetTransform().SetPosition({2, 1, 0});  // picked up and let go
    rt.RunSeconds(2);
    EXPECT_NEAR(dropped.GetTransform().Position().y, 0.05f, 1e-4f);
    // Letting go of the held coin returns it to the simulation, and the force added next takes
    // effect in the following step.
    held.SetKinematic(false);
    held.AddForce({0, 0, 60});  // 60 N on 1 kg for one step: 1 m/s
    rt.Step();
    EXPECT_NEAR(held.Velocity().z, 1.f, 1e-4f);
}
