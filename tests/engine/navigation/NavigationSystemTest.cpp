/*
 * Runs the navigation system on small hand-built floors and checks its answers against positions
 * worked out by hand. Each surface test places floors and obstacles first and then steps the
 * runtime, because the surface is built during a step and queries before that see the old one. The
 * agent test changes the floors while agents walk, to pin down what a rebuild may alter. The last
 * test skips the surface and writes component fields through the registry, as loading a scene
 * does.
 */
#include <nlohmann/json.hpp>

#include <cmath>

#include "NavigationTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavigationComponents.h"

namespace {

using Engine::Vector3;
using NavigationSystemTest = NavigationTest::Fixture;

// Floor A is x in [-4, 4]; floor B, x in [4, 12], joins the surface only with the next rebuild.
TEST_F(NavigationSystemTest, AgentsWalkOntoAFloorOnceTheSurfaceIsRebuilt) {
    AddFloor({0, 0, 0}, 8, 8);
    Engine::GameObject& newFloor = AddFloor({8, 0, 0}, 8, 8);
    newFloor.SetActive(false);
    Engine::NavMeshAgent& explorer = AddAgent({0, 0, 0}, "Explorer");
    Engine::NavMeshAgent& walker = AddAgent({-3, 0, -3}, "Walker");
    m_Runtime.Step();

    // The second floor is inactive, so the surface ends at x = 3.6, which is 0.4 inside the edge
    // at 4. The point x = 10 lies 6.4 beyond that and is refused, while x = 5 lies 1.4 beyond and
    // is moved to the edge.
    EXPECT_FALSE(explorer.SetDestination({10, 0, 0}));
    ASSERT_TRUE(explorer.SetDestination({5, 0, 0}));  // snaps to the edge of floor A
    EXPECT_NEAR(explorer.Destination().x, 3.6f, 0.01f);
    ASSERT_TRUE(RunUntil([&] { return Arrived(explorer); }, 300)) << "at x " << PositionOf(explorer).x;
    EXPECT_NEAR(PositionOf(explorer).x, 3.6f, 0.05f);

    // The walker has to be under way when the floor changes, so it gets a long diagonal and 20
    // frames of walking before the rebuild is requested.
    ASSERT_TRUE(walker.SetDestination({3, 0, 3}));
    m_Runtime.RunFrames(20);
    newFloor.SetActive(true);
    m_Nav.RequestRebuild();
    // RequestRebuild only leaves a request, so until the next step the surface still ends at floor
    // A and the same destination is refused again.
    EXPECT_FALSE(explorer.SetDestination({10, 0, 0})) << "the rebuild waits for the update phase";
    Vector3 last = PositionOf(walker);
    m_Runtime.Step();
    EXPECT_FALSE(m_Nav.RebuildRequested());
    // The step that rebuilds also lets the walker walk one frame, so the limit is 0.1 rather than
    // zero. A snap back to a start or corner would exceed it.
    EXPECT_LT(Vector3::Distance(PositionOf(walker), last), 0.1f) << "the rebuild must not move agents";
    ASSERT_TRUE(walker.HasPath() || walker.PathPending());

    // A teleport in the frame of a rebuild stands: the agent is placed where it was put.
    newFloor.SetActive(false);
    m_Nav.RequestRebuild();
    explorer.GetTransform().SetPosition({-2, 0, 2});
    m_Runtime.Step();
    EXPECT_LT(Vector3::Distance(PositionOf(explorer), {-2, 0, 2}), 0.05f);
    // Bringing floor B back takes its own request and step, without which x = 10 would still be
    // out of reach below.
    newFloor.SetActive(true);
    m_Nav.RequestRebuild();
    m_Runtime.Step();

    ASSERT_TRUE(explorer.SetDestination({10, 0, 0}));
    // The walker's destination was set before three rebuilds and is not set again, so its arrival
    // shows that the order outlives them all.
    ASSERT_TRUE(RunUntil([&] { return Arrived(explorer) && Arrived(walker); }, 600));
    EXPECT_LT(Vector3::Distance(PositionOf(explorer), {10, 0, 0}), 0.05f);
    EXPECT_LT(Vector3::Distance(PositionOf(walker), {3, 0, 3}), 0.05f);
}

TEST_F(NavigationSystemTest, QueriesSeeFloorsEdgesAndObstacles) {
    AddFloor({0, 0, 0}, 8, 8);
    AddObstacle({0, 0.5f, 0}, {2, 1, 2});  // clearance ends at |x| or |z| = 1.4
    m_Runtime.Step();
    ASSERT_TRUE(m_Nav.HasNavMesh());

    struct Sample {
        Vector3 point;
        float maxDistance;
        std::optional<Vector3> expected;
    };
    // The 0.4 margin decides these cases. From x = 3.9 the surface is 0.3 away, inside a reach of
    // 0.5 but outside 0.2. The point z = 1 is on the obstacle's side and moves 0.4 out to 1.4.
    const Sample samples[] = {
        {{2.5f, 1, 2.5f}, 2, Vector3{2.5f, 0, 2.5f}},
        {{3.9f, 0, 0}, 0.5f, Vector3{3.6f, 0, 0}},
        {{3.9f, 0, 0}, 0.2f, std::nullopt},
        {{10, 0, 0}, 2, std::nullopt},
        {{0, 0, 1}, 1, Vector3{0, 0, 1.4f}},
    };
    for (const Sample& s : samples) {
        std::optional<Vector3> got = m_Nav.SamplePosition(s.point, s.maxDistance);
        ASSERT_EQ(got.has_value(), s.expected.has_value()) << s.point.x << ", " << s.point.z;
        if (got) {
            EXPECT_LT(Vector3::Distance(*got, *s.expected), 0.02f) << s.point.x << ", " << s.point.z;
        }
    }

    auto path = m_Nav.CalculatePath({-3, 0, 0}, {3, 0, 0});
    ASSERT_TRUE(path);
    ASSERT_GE(path->size(), 3u);
    // The straight line is 6 long but crosses the obstacle. Around the corners at 1.4 it is about
    // 2.13 + 2.8 + 2.13 = 7.05, so a length above 6.5 proves the detour.
    float length = 0;
    for (size_t i = 1; i < path->size(); ++i) length += Vector3::Distance((*path)[i - 1], (*path)[i]);
    EXPECT_GT(length, 6.5f);
    EXPECT_LT(Vector3::Distance(path->back(), {3, 0, 0}), 1e-3f);

    // The optional tells whether the ray could be answered at all, and its hit flag whether
    // something stopped it. An unobstructed ray therefore still returns a value.
    auto hit = m_Nav.Raycast({-3, 0, 0}, {3, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->hit);
    EXPECT_NEAR(hit->position.x, -1.4f, 0.02f);
    auto clear = m_Nav.Raycast({-3, 0, 3}, {3, 0, 3});
    ASSERT_TRUE(clear);
    EXPECT_FALSE(clear->hit);
}

// A raised floor, and a ridge of two turned floors: the surface follows their heights.
TEST_F(NavigationSystemTest, SurfaceKeepsTheFloorsHeights) {
    AddFloor({0, 2.3f, 12}, 8, 8);
    // The slope is 0.1, so each turned floor climbs 0.2 from its center to the ridge. That gives
    // 0.2 + 0.2 = 0.4 at x = 0 and 0.1 at x = 3 or -3, the formula used in the loop.
    const float tilt = std::atan(0.1f) * 180.f / 3.14159265f;
    AddFloor({-2, 0.2f, 0}, 4, 8).GetTransform().SetLocalEulerAngles({0, 0, tilt});
    AddFloor({2, 0.2f, 0}, 4, 8).GetTransform().SetLocalEulerAngles({0, 0, -tilt});
    m_Runtime.Step();
    for (float x = -3.f; x <= 3.f; x += 0.25f) {
        const float expected = 0.4f - 0.1f * std::fabs(x);
        // The query starts 0.3 above the expected height, so the result's y has to come from the
        // surface and not from the point passed in.
        std::optional<Vector3> p = m_Nav.SamplePosition({x, expected + 0.3f, 1.3f}, 0.5f);
        ASSERT_TRUE(p) << x;
        EXPECT_NEAR(p->y, expected, 0.08f) << x;
    }
    std::optional<Vector3> raised = m_Nav.SamplePosition({1, 3, 11}, 1);
    ASSERT_TRUE(raised);
    EXPECT_NEAR(raised->y, 2.3f, 1e-3f);
}

TEST_F(NavigationSystemTest, SceneFilesSetTheRegisteredFields) {
    Engine::ComponentRegistry& registry = m_Runtime.Components();
    Engine::RegisterNavigationComponents(registry);
    struct Case {
        const char* type;
        const char* field;
        nlohmann::json value;
    };
    // These cases check that each name is registered and its reader accepts the value, with whole
    // numbers as well as fractions for the numeric fields. The values themselves are checked
    // further down for a few fields.
    const Case cases[] = {
        {"NavMeshAgent", "m_Speed", 5.5},      {"NavMeshAgent", "m_Acceleration", 12},
        {"NavMeshAgent", "m_AngularSpeed", 360}, {"NavMeshAgent", "m_StoppingDistance", 0.75},
        {"NavMeshAgent", "m_Radius", 0.3},     {"NavMeshAgent", "m_Height", 1.8},
        {"NavMeshAgent", "m_UpdateRotation", false}, {"NavMeshAgent", "m_ObstacleAvoidance", 4},
        {"NavFloor", "m_Size", {6, 0, 2}},     {"NavObstacle", "m_Size", {1, 2, 3}},
        {"NavObstacle", "m_Center", {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const auto* type = registry.Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        const auto* field = type->FindField(c.field);
        ASSERT_NE(field, nullptr) << c.type << "." << c.field;
        auto component = type->create();
        Engine::FieldContext ctx;
        EXPECT_TRUE(field->read(*component, c.value, ctx)) << c.type << "." << c.field << ": " << ctx.error;
    }

    auto agent = registry.Find("NavMeshAgent")->create();
    Engine::FieldContext ctx;
    registry.Find("NavMeshAgent")->FindField("m_Speed")->read(*agent, 5.5, ctx);
    registry.Find("NavMeshAgent")->FindField("m_ObstacleAvoidance")->read(*agent, 4, ctx);
    // The registry hands out the base component, so the cast relies on the type name used in Find
    // being the one cast to.
    auto& typed = static_cast<Engine::NavMeshAgent&>(*agent);
    EXPECT_FLOAT_EQ(typed.Speed(), 5.5f);
    EXPECT_EQ(typed.ObstacleAvoidance(), Engine::NavAvoidance::High);
    auto floor = registry.Find("NavFloor")->create();
    registry.Find("NavFloor")->FindField("m_Size")->read(*floor, nlohmann::json{6, 0, 2}, ctx);
    EXPECT_EQ(static_cast<Engine::NavFloor&>(*floor).Size(), (Vector3{6, 0, 2}));
}

}  // namespace
