#include <benchmark/benchmark.h>

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

struct Empty : Component {
    void Update() override {}
};

struct Waiter : Component {
    Routine Wait() {
        while (true) co_await WaitForSeconds{1e9f};
    }
};

}  // namespace

// One whole frame with 1,000 active components whose frame update is empty.
static void BM_FrameWith1000EmptyComponents(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 1000; ++i) rt.CreateGameObject("o").AddComponent<Empty>();
    rt.Step();
    for (auto _ : state) rt.Step();
}
BENCHMARK(BM_FrameWith1000EmptyComponents)->Unit(benchmark::kMicrosecond);

// One whole frame while 10,000 routines wait in game time.
static void BM_FrameWith10000WaitingRoutines(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 100; ++i) {
        auto& w = rt.CreateGameObject("w").AddComponent<Waiter>();
        for (int k = 0; k < 100; ++k) w.StartRoutine(w.Wait());
    }
    rt.Step();
    for (auto _ : state) rt.Step();
    state.counters["routines"] = static_cast<double>(rt.Routines().Count());
}
BENCHMARK(BM_FrameWith10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

// Creating and destroying an object with two components, through the destroy queue.
static void BM_CreateDestroyObject(benchmark::State& state) {
    Runtime rt;
    for (auto _ : state) {
        GameObject& g = rt.CreateGameObject("g");
        g.AddComponent<Empty>();
        g.AddComponent<Empty>();
        rt.Destroy(g);
        rt.Step();
    }
}
BENCHMARK(BM_CreateDestroyObject)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
