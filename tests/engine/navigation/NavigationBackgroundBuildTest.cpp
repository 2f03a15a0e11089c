#include <vector>

#include "NavigationTestSupport.h"

namespace {

using Engine::Vector3;

constexpr int kBuildFrames = 3;

// Rebuilds on a worker thread: the old surface serves until the due frame, the new one from then
// on, on the same frame however fast the worker is.
class NavigationBackgroundBuildTest : public NavigationTest::Fixture {
protected:
    NavigationBackgroundBuildTest() : Fixture(Settings()) {}
    static Engine::NavigationSettings Settings() {
        Engine::NavigationSettings settings;
        settings.steering = Engine::NavSteeringMode::Paths;
        settings.backgroundBuildFrames = kBuildFrames;
        return settings;
    }
    bool Walkable(Vector3 point) { return m_Nav.SamplePosition(point, 0.5f).has_value(); }
};

TEST_F(NavigationBackgroundBuildTest, TheNewSurfaceArrivesOnTheDueFrameWhileAgentsWalkTheOldOne) {
    AddFloor({0, 0, 0}, 8, 8);
    Engine::GameObject& newFloor = AddFloor({8, 0, 0}, 8, 8);
    newFloor.SetActive(false);
    Engine::NavMeshAgent& walker = AddAgent({-3, 0, 0});
    m_Runtime.Step();
    ASSERT_TRUE(m_Nav.HasNavMesh()) << "the first build is immediate";
    EXPECT_FALSE(m_Nav.BuildInProgress());
    ASSERT_TRUE(walker.SetDestination({3, 0, 0}));

    newFloor.SetActive(true);
    m_Nav.RequestRebuild();
    std::vector<bool> inProgress, walkable;
    float walked = 0;
    for (int i = 0; i < kBuildFrames + 2; ++i) {
        const Vector3 before = PositionOf(walker);
        m_Runtime.Step();
        inProgress.push_back(m_Nav.BuildInProgress());
        walkable.push_back(Walkable({10, 0, 0}));
        walked += Vector3::Distance(before, PositionOf(walker));
    }
    // The build starts in the first frame's update and is taken up kBuildFrames frames later.
    EXPECT_EQ(inProgress, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(walkable, (std::vector<bool>{false, false, false, true, true}));
    EXPECT_GT(walked, 0.2f) << "agents keep walking while the surface is built";
    ASSERT_TRUE(walker.SetDestination({10, 0, 0}));
    ASSERT_TRUE(RunUntil([&] { return Arrived(walker); }, 600));
    EXPECT_LT(Vector3::Distance(PositionOf(walker), {10, 0, 0}), 0.05f);
}

TEST_F(NavigationBackgroundBuildTest, ARequestDuringABuildIsKeptAndAnImmediateRebuildDropsTheBuild) {
    AddFloor({0, 0, 0}, 8, 8);
    Engine::GameObject& east = AddFloor({8, 0, 0}, 8, 8);
    Engine::GameObject& west = AddFloor({-8, 0, 0}, 8, 8);
    east.SetActive(false);
    west.SetActive(false);
    m_Runtime.Step();

    // A second request while the first build runs is served by a build after it.
    east.SetActive(true);
    m_Nav.RequestRebuild();
    m_Runtime.Step();
    west.SetActive(true);
    m_Nav.RequestRebuild();
    ASSERT_TRUE(RunUntil([&] { return Walkable({10, 0, 0}); }, kBuildFrames + 1));
    EXPECT_FALSE(Walkable({-10, 0, 0})) << "the first build was started before the west floor opened";
    ASSERT_TRUE(RunUntil([&] { return Walkable({-10, 0, 0}); }, kBuildFrames + 2));

    // An immediate rebuild takes the floors as they are now; the build it replaced never lands.
    east.SetActive(false);
    m_Nav.RequestRebuild();
    m_Runtime.Step();
    ASSERT_TRUE(m_Nav.BuildInProgress());
    east.SetActive(true);
    west.SetActive(false);
    ASSERT_TRUE(m_Nav.RebuildNow());
    EXPECT_FALSE(m_Nav.BuildInProgress());
    m_Runtime.RunFrames(kBuildFrames + 2);
    EXPECT_TRUE(Walkable({10, 0, 0}));
    EXPECT_FALSE(Walkable({-10, 0, 0}));
}

}  // namespace
