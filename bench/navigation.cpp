/*
 * Measures navigation on a generated salon: the cost of a frame with many agents under way, and
 * the cost of rebuilding the mesh. Both benchmarks add the navigation system to a fresh runtime
 * and then lay the same floor and obstacles, so their numbers concern the same scene. Setup stays
 * outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavFloor.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavigationSystem.h"

namespace {

using Engine::Vector3;

// A 40x40 salon floor of 4-unit tiles with ten obstacles (chairs, counters) in the middle band.
void BuildSalon(Engine::Runtime& rt) {
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            Engine::GameObject& tile = rt.CreateGameObject("Tile");
            // Tile centres run from -18 to 18, so tiles 4 wide meet edge to edge and cover -20 to
            // 20.
            tile.GetTransform().SetPosition({-18.f + 4.f * i, 0, -18.f + 4.f * j});
            tile.AddComponent<Engine::NavFloor>().SetSize({4, 0, 4});
        }
    for (int k = 0; k < 10; ++k) {
        Engine::GameObject& obstacle = rt.CreateGameObject("Obstacle");
        // Odd obstacles stand at z 6 and even ones at -6, each turned 15 degrees further, so that
        // paths meet edges at varied angles.
        obstacle.GetTransform().SetPosition({-9.f + 2.f * k, 0.5f, k % 2 ? 6.f : -6.f});
        obstacle.GetTransform().SetLocalEulerAngles({0, 15.f * k, 0});
        obstacle.AddComponent<Engine::NavObstacle>().SetSize({1.2f, 1, 1.5f + 0.5f * (k % 3)});
    }
}

float SideX(bool right) { return right ? 17.f : -17.f; }

// Customers crossing the salon back and forth, each turning round as it arrives; range(1) = 1
// follows plain paths instead of the crowd.
void BM_CrowdStep(benchmark::State& state) {
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    const int count = static_cast<int>(state.range(0));
    Engine::Runtime rt;
    Engine::NavigationSettings settings;
    if (state.range(1) == 1) settings.steering = Engine::NavSteeringMode::Paths;
    Engine::NavigationSystem& nav = rt.AddSystem<Engine::NavigationSystem>(rt, settings);
    BuildSalon(rt);
    std::vector<Engine::NavMeshAgent*> agents;
    std::vector<bool> headingRight;
    for (int i = 0; i < count; ++i) {
        Engine::GameObject& g = rt.CreateGameObject("Customer");
        const bool right = i % 2 == 0;
        // Each customer starts on the side opposite its heading, spread along z: with 50 of them
        // the step is 0.68.
        g.GetTransform().SetPosition({SideX(!right), 0, -17.f + 34.f * static_cast<float>(i) / static_cast<float>(count)});
        agents.push_back(&g.AddComponent<Engine::NavMeshAgent>());
        headingRight.push_back(right);
    }
    rt.Step();
    auto send = [&](size_t i) {
        const Vector3 p = agents[i]->GetTransform().Position();
        // Mirroring z makes the routes cross near the middle instead of running side by side.
        agents[i]->SetDestination({SideX(headingRight[i]), 0, -p.z});
    };
    for (size_t i = 0; i < agents.size(); ++i) send(i);
    // Lets the crowd get moving first, so the timed frames do not include the start from rest.
    rt.RunFrames(120);
    int64_t arrivals = 0;
    for (auto _ : state) {
        rt.Step();
        for (size_t i = 0; i < agents.size(); ++i) {
            Engine::NavMeshAgent& a = *agents[i];
            // An agent with neither a pending request nor a path left counts as arrived. Its
            // heading must flip before send, which reads it to choose the side.
            if (a.PathPending() || a.HasPath()) continue;
            headingRight[i] = !headingRight[i];
            send(i);
            ++arrivals;
        }
    }
    state.counters["agents"] = nav.CrowdAgentCount();
    state.counters["arrivals"] = static_cast<double>(arrivals);
}
// Pairs are agent count and mode: both counts run with the default steering and with plain paths.
BENCHMARK(BM_CrowdStep)->Args({50, 0})->Args({20, 0})->Args({20, 1})->Args({50, 1})->Unit(benchmark::kMicrosecond);

// Rebuilding the 40x40 salon; the argument is the cell size in hundredths of a unit.
void BM_BuildSalonNavMesh(benchmark::State& state) {
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    Engine::NavigationSettings settings;
    // Argument 10 gives cells of 0.1 units, 20 gives 0.2.
    settings.build.cellSize = static_cast<float>(state.range(0)) / 100.f;
    Engine::Runtime rt;
    Engine::NavigationSystem& nav = rt.AddSystem<Engine::NavigationSystem>(rt, settings);
    BuildSalon(rt);
    // Using the result keeps the compiler from dropping it as unused.
    for (auto _ : state) benchmark::DoNotOptimize(nav.RebuildNow());
    state.counters["polygons"] = nav.PolygonCount();
}
BENCHMARK(BM_BuildSalonNavMesh)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
