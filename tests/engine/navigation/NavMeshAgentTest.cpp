/*
 * Drives navigation agents across flat floors frame by frame and checks where they end up, how
 * near they come to walls and what they report about their path. The tests share one order: floors
 * and obstacles first, then agents, then one Step before the first destination, push or warp. The
 * steering mode comes in as a test parameter and goes to the Fixture constructor, so each test
 * body runs once with Crowd and once with Paths and must hold for both. Positions are compared
 * with small tolerances that stand for surface sampling and settling.
 */
#include <cmath>
#include <tuple>

#include "NavigationTestSupport.h"

namespace {

using Engine::Vector3;
using NavigationTest::Fixture;

using Engine::NavSteeringMode;

// Every agent behaviour holds for the crowd and for plain path following.
class WalkAroundWall : public Fixture, public ::testing::WithParamInterface<std::tuple<float, NavSteeringMode>> {
protected:
    // The mode is the second tuple element. The fixture needs it while it is being constructed,
    // which works because the parameter is already set by then.
    WalkAroundWall() : Fixture(std::get<1>(GetParam())) {}
};

// A wall across the straight line: the agent goes round its end and never through it.
TEST_P(WalkAroundWall, ReachesTheGoalAndStops) {
    const float stoppingDistance = std::get<0>(GetParam());
    AddTiledFloor({0, 0, 0}, 20, 20);
    AddObstacle({0, 1, 0}, {0.4f, 2, 12});  // x in [-0.2, 0.2], z in [-6, 6]
    Engine::NavMeshAgent& agent = AddAgent({-6, 0, 0});
    agent.SetStoppingDistance(stoppingDistance);
    m_Runtime.Step();
    const Vector3 goal{6, 0, 0};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.PathPending() || agent.HasPath());
    EXPECT_FALSE(agent.HasArrived());

    // The farthest sideways distance seen on the walk, used below to prove the detour.
    float widest = 0;
    // The ASSERT macros in the last lambda return from that lambda only, not from the test, so a
    // failure there is recorded without ending the test body at once.
    bool arrived = RunUntil([&] { return Arrived(agent); }, 1200, [&] {
        const Vector3 p = PositionOf(agent);
        widest = std::max(widest, std::fabs(p.z));
        // Half a unit of slack around the stopping distance: with 1.0, the agent may not claim
        // arrival while it is more than 1.5 from the goal.
        if (Vector3::Distance(p, goal) > stoppingDistance + 0.5f) {
            ASSERT_FALSE(agent.HasArrived()) << "at " << p.x;
        }
        // Clearance is the 0.4 radius; allow a tenth for the surface's sampling.
        const float dx = std::max(std::fabs(p.x) - 0.2f, 0.f), dz = std::max(std::fabs(p.z) - 6.f, 0.f);
        // dx and dz measure the gap to the wall's box, zero on an axis where the agent is level
        // with it. At (0.3, 6.4) they are 0.1 and 0.4, so the distance is about 0.41 and passes;
        // at (0.4, 0) it is 0.2 and fails.
        ASSERT_GE(std::hypot(dx, dz), 0.3f) << "inside the wall's clearance at (" << p.x << ", " << p.z << ")";
        ASSERT_NEAR(p.y, 0.f, 1e-3f);
    });
    ASSERT_TRUE(arrived) << "still " << agent.RemainingDistance() << " away at " << PositionOf(agent).x;
    // The wall ends at z = 6 on both sides, so a way round it has to go beyond that.
    EXPECT_GT(widest, 6.f);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_LE(Vector3::Distance(PositionOf(agent), goal), stoppingDistance + 0.05f);

    // Arrived means stopped: no drift afterwards.
    const Vector3 stoppedAt = PositionOf(agent);
    m_Runtime.RunFrames(60);
    EXPECT_LT(Vector3::Distance(PositionOf(agent), stoppedAt), 1e-3f);
    EXPECT_TRUE(Arrived(agent));
    EXPECT_TRUE(agent.HasArrived());
    // Sent again and parked at once (out of the crowd): it walks nowhere, so it has arrived.
    ASSERT_TRUE(agent.SetDestination({-6, 0, 0}));
    EXPECT_FALSE(agent.HasArrived());
    agent.SetEnabled(false);
    EXPECT_TRUE(agent.HasArrived());
}

// Two distances times two modes gives four runs of each test.
INSTANTIATE_TEST_SUITE_P(StoppingDistances, WalkAroundWall,
                         ::testing::Combine(::testing::Values(0.f, 1.f),
                                            ::testing::Values(NavSteeringMode::Crowd, NavSteeringMode::Paths)));

class NavMeshAgentTest : public Fixture, public ::testing::WithParamInterface<NavSteeringMode> {
protected:
    NavMeshAgentTest() : Fixture(GetParam()) {}
};

TEST_P(NavMeshAgentTest, MoveByOffsetNeverLeavesTheSurface) {
    AddTiledFloor({0, 0, 0}, 8, 8);
    AddObstacle({0, 0.5f, -2}, {2, 1, 1});
    Engine::NavMeshAgent& player = AddAgent({0, 0, 0});
    m_Runtime.Step();
    // The floor reaches 4 from the centre and the agent's centre stays its 0.4 radius inside, so
    // 3.6 is the limit, plus a millimetre for rounding.
    const float edge = 4.f - 0.4f + 1e-3f;
    struct Push {
        Vector3 offset;
        // Each push starts where the one before ended, so the order of the table matters. The
        // first slides along the x edge once x reaches 3.6 and goes on in z until it sits in the
        // corner (3.6, 3.6).
        Vector3 endsAt;
    };
    // Hard pushes, far more than a step, into an edge, the corners and head-on into the obstacle.
    const Push pushes[] = {{{0.9f, 0, 0.3f}, {3.6f, 0, 3.6f}},
                           {{-1.5f, 0, 0}, {-3.6f, 0, 3.6f}},
                           {{0, 0, -1.2f}, {-3.6f, 0, -3.6f}},
                           {{1.1f, 0, 0}, {3.6f, 0, -3.6f}},
                           {{-0.2f, 0, 1.f}, {-3.6f, 0, 3.6f}},
                           {{0.8f, 0, 0}, {3.6f, 0, 3.6f}}};
    for (const Push& push : pushes) {
        for (int frame = 0; frame < 120; ++frame) {
            player.Move(push.offset);
            m_Runtime.Step();
            const Vector3 p = PositionOf(player);
            ASSERT_LE(std::fabs(p.x), edge) << "frame " << frame;
            ASSERT_LE(std::fabs(p.z), edge) << "frame " << frame;
            ASSERT_NEAR(p.y, 0.f, 1e-3f);
            // The obstacle spans x in [-1, 1], z in [-2.5, -1.5]: keep out of it and its clearance.
            ASSERT_FALSE(std::fabs(p.x) < 1.3f && std::fabs(p.z + 2) < 0.8f) << p.x << ", " << p.z;
        }
        EXPECT_LT(Vector3::Distance(PositionOf(player), push.endsAt), 0.05f);
    }
    // Centred on the obstacle in x, so the push meets its face squarely and has no sideways part
    // to slide along.
    ASSERT_TRUE(player.Warp({0, 0, 2}));
    // No Step runs between these moves or before the check, so Move has to take effect by itself.
    // The near face is at z = -1.5 and the radius is 0.4, hence the stop at -1.1.
    for (int frame = 0; frame < 60; ++frame) player.Move({0, 0, -1.f});
    EXPECT_LT(Vector3::Distance(PositionOf(player), {0, 0, -1.1f}), 0.05f) << "stopped by the obstacle's clearance";
    const Vector3 at = PositionOf(player);
    m_Runtime.RunFrames(30);
    EXPECT_LT(Vector3::Distance(PositionOf(player), at), 1e-4f);
}

TEST_P(NavMeshAgentTest, TimeScaleZeroFreezesAgents) {
    AddTiledFloor({0, 0, 0}, 20, 20);
    Engine::NavMeshAgent& agent = AddAgent({-8, 0, 0});
    m_Runtime.Step();
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    m_Runtime.RunFrames(30);
    m_Runtime.GetClock().SetTimeScale(0);
    const Vector3 frozenAt = PositionOf(agent);
    m_Runtime.RunFrames(60);
    EXPECT_EQ(PositionOf(agent), frozenAt);
    // No new destination is given: the agent must carry on with the walk that was frozen.
    m_Runtime.GetClock().SetTimeScale(1);
    m_Runtime.RunFrames(10);
    EXPECT_GT(PositionOf(agent).x, frozenAt.x + 0.1f);
}

TEST_P(NavMeshAgentTest, StoppedAgentWaitsWithItsPathAndResumes) {
    AddTiledFloor({0, 0, 0}, 20, 20);
    Engine::NavMeshAgent& agent = AddAgent({-8, 0, 0});
    m_Runtime.Step();
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    m_Runtime.RunFrames(30);
    agent.SetIsStopped(true);
    // These frames let the agent slow down; only the position taken after them has to stay put.
    m_Runtime.RunFrames(60);
    EXPECT_LT(agent.Velocity().Magnitude(), 0.01f);
    EXPECT_TRUE(agent.HasPath());
    const Vector3 waitedAt = PositionOf(agent);
    m_Runtime.RunFrames(30);
    EXPECT_LT(Vector3::Distance(PositionOf(agent), waitedAt), 1e-3f);
    agent.SetIsStopped(false);
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 600));
    EXPECT_LT(Vector3::Distance(PositionOf(agent), {8, 0, 0}), 0.05f);
}

TEST_P(NavMeshAgentTest, WarpAndTransformMovesRelocateTheAgent) {
    AddTiledFloor({0, 0, 0}, 8, 8);
    Engine::NavMeshAgent& agent = AddAgent({0, 0, 0});
    m_Runtime.Step();
    // The requested height of 1 is brought down to the floor at y = 0. The next warp, far outside
    // the floor, must be refused and leave the agent where it is.
    ASSERT_TRUE(agent.Warp({3, 1, 3}));
    EXPECT_LT(Vector3::Distance(PositionOf(agent), {3, 0, 3}), 1e-4f);
    EXPECT_FALSE(agent.Warp({30, 0, 0}));
    EXPECT_LT(Vector3::Distance(PositionOf(agent), {3, 0, 3}), 1e-4f);

    // Game code that sets the transform moves the agent there; its destination stands.
    ASSERT_TRUE(agent.SetDestination({-3, 0, -3}));
    m_Runtime.RunFrames(5);
    agent.GetTransform().SetPosition({-3, 0, 3});
    m_Runtime.Step();
    // The goal now lies straight along z from the new place, so one frame lowers z while x stays
    // close to -3.
    EXPECT_LT(PositionOf(agent).z, 3.f);
    EXPECT_LT(PositionOf(agent).x, -2.9f);
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 300));
    EXPECT_LT(Vector3::Distance(PositionOf(agent), {-3, 0, -3}), 0.05f);
}

TEST_P(NavMeshAgentTest, DisabledAndDestroyedAgentsLeaveTheCrowd) {
    AddTiledFloor({0, 0, 0}, 20, 20);
    Engine::NavMeshAgent& a = AddAgent({-8, 0, -4}, "A");
    Engine::NavMeshAgent& b = AddAgent({-8, 0, 0}, "B");
    Engine::NavMeshAgent& c = AddAgent({-8, 0, 4}, "C");
    m_Runtime.Step();
    for (Engine::NavMeshAgent* agent : {&a, &b, &c})
        ASSERT_TRUE(agent->SetDestination(PositionOf(*agent) + Vector3{16, 0, 0}));
    m_Runtime.RunFrames(10);
    // The count is expected to be 3 in Paths mode too, since this suite runs in both modes.
    ASSERT_EQ(m_Nav.CrowdAgentCount(), 3);

    a.GetGameObject().SetActive(false);
    // No Step has run since the object was switched off, so the agent must leave the counts at
    // once.
    EXPECT_EQ(m_Nav.AgentCount(), 2u);
    EXPECT_EQ(m_Nav.CrowdAgentCount(), 2);
    EXPECT_FALSE(a.SetDestination({0, 0, 0}));
    const Vector3 parked = PositionOf(a);
    m_Runtime.RunFrames(20);
    EXPECT_EQ(PositionOf(a), parked);

    // Destroyed while walking, both queued to the frame's end and at once; a rebuild in between.
    Engine::Ref<Engine::NavMeshAgent> bRef(b);
    m_Runtime.Destroy(b.GetGameObject());
    m_Nav.RequestRebuild();
    m_Runtime.Step();
    EXPECT_FALSE(bRef);
    EXPECT_EQ(m_Nav.CrowdAgentCount(), 1);
    m_Runtime.DestroyImmediate(c.GetGameObject());
    // Zero although a still exists: an inactive agent is not counted.
    EXPECT_EQ(m_Nav.AgentCount(), 0u);
    EXPECT_EQ(m_Nav.CrowdAgentCount(), 0);
    m_Runtime.RunFrames(10);

    a.GetGameObject().SetActive(true);
    // Switching the object back on enters the agent again without a Step, at the place where it
    // was parked.
    EXPECT_EQ(m_Nav.CrowdAgentCount(), 1);
    EXPECT_LT(Vector3::Distance(PositionOf(a), parked), 1e-3f);
    ASSERT_TRUE(a.SetDestination({8, 0, -4}));
    EXPECT_TRUE(RunUntil([&] { return Arrived(a); }, 600));
}

INSTANTIATE_TEST_SUITE_P(Steering, NavMeshAgentTest,
                         ::testing::Values(NavSteeringMode::Crowd, NavSteeringMode::Paths));

}  // namespace
