/*
 * Checks that physics system queries work on live components, with scale, parents, layers and
 * triggers taken into account. No step is run at all: the queries have to bring in new colliders
 * and moved transforms by themselves.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {
class QueryTest : public PhysicsFixture {};
}  // namespace

TEST_F(QueryTest, SystemQueriesSeeScaledCollidersMasksAndTriggers) {
    GameObject& parent = rt.CreateGameObject("shelf");
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& box = rt.CreateGameObject("box", &parent);
    box.GetTransform().SetLocalPosition({5, 0, 0});  // world x = 10, half size 1
    box.AddComponent<BoxCollider>();
    GameObject& ball = rt.CreateGameObject("ball");
    ball.GetTransform().SetPosition({0, 0, 10});
    // The scale along the ray is 1, yet the radius follows the largest axis. It becomes 1.5, so
    // the ray along z hits at 10 - 1.5 = 8.5.
    ball.GetTransform().SetLocalScale({1, 3, 1});
    ball.AddComponent<SphereCollider>();  // radius 0.5 scaled by 3
    GameObject& zone = Zone("zone", {4, 0, 0}, {1, 1, 1}, 4);

    auto hit = physics.Raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), box.GetComponent<Collider>());
    // The near face is at 10 - 1 = 9. The zone at x = 4 is in the way but is skipped as a trigger.
    EXPECT_NEAR(hit->distance, 9.f, 1e-4f);
    hit = physics.Raycast({0, 0, 0}, {1, 0, 0}, 100.f, kAllLayers, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), zone.GetComponent<Collider>());
    // The mask admits just the zone's layer and the flag rules out triggers, so nothing is left to
    // hit.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 100.f, 1u << 4, false));
    EXPECT_EQ(physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 100.f, kAllLayers, true).size(), 2u);
    hit = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-4f);

    ball.GetTransform().SetPosition({0, 0, 20});  // queries read the transforms of this frame
    hit = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 18.5f, 1e-4f);

    // The sphere is centered on the box's near face at x = 9, so a small radius is enough to touch
    // it.
    auto near = physics.OverlapSphere({9, 0, 0}, 0.1f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0].Get(), box.GetComponent<Collider>());
    EXPECT_TRUE(physics.OverlapSphere({4, 0, 0}, 0.1f).empty());
    EXPECT_EQ(physics.OverlapSphere({4, 0, 0}, 0.1f, 1u << 4, true).size(), 1u);
}
