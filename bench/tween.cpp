/*
 * Measures the cost of tweens: long-lived moves, field fills and sequences, then short tweens that
 * start and finish inside the timed loop. Each benchmark builds its own runtime and objects before
 * timing. Most then call the tween system's Update directly, while the frame variant goes through
 * Runtime::Step and so also pays for the rest of a frame. Items processed is iterations times
 * kTweens, which makes the rates comparable as tweens per second.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

constexpr int kTweens = 1000;
constexpr float kDt = 1.f / 60.f;

struct Meter : Component {
    float fill = 0;
};

// 1,000 objects on endless yoyo moves: the tween phase of one frame.
void BM_Tweens_Move1000(benchmark::State& state) {
    Runtime rt(RuntimeConfig{.frameDeltaTime = kDt});
    TweenSystem& tweens = rt.AddSystem<TweenSystem>();
    for (int i = 0; i < kTweens; ++i) {
        GameObject& g = rt.CreateGameObject("item");
        // Durations run from 1.0 to 1.6 s in steps of 0.1 (i = 5 gives 1.5), so the moves do not
        // all turn round in the same frame.
        Tweens::Move(g.GetTransform(), {static_cast<float>(i), 2, 0}, 1.f + static_cast<float>(i % 7) * 0.1f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
    for (auto _ : state) tweens.Update(kDt, kDt);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tweens_Move1000);

// The same through whole frames, as the game runs them.
void BM_Tweens_Move1000_Frame(benchmark::State& state) {
    Runtime rt(RuntimeConfig{.frameDeltaTime = kDt});
    rt.AddSystem<TweenSystem>();
    for (int i = 0; i < kTweens; ++i) {
        GameObject& g = rt.CreateGameObject("item");
        Tweens::Move(g.GetTransform(), {static_cast<float>(i), 2, 0}, 1.f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) rt.Step();
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tweens_Move1000_Frame);

// UI-style fills on component fields.
void BM_Tweens_Fill1000(benchmark::State& state) {
    Runtime rt(RuntimeConfig{.frameDeltaTime = kDt});
    TweenSystem& tweens = rt.AddSystem<TweenSystem>();
    GameObject& g = rt.CreateGameObject("ui");
    for (int i = 0; i < kTweens; ++i) {
        // All the meters sit on one object. The lambdas copy the pointer because m itself ends
        // with each pass of the loop, while the component lives on.
        Meter* m = &g.AddComponent<Meter>();
        Tweens::Fill(*m, [m] { return m->fill; }, [m](float v) { m->fill = v; }, 1, 2).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) tweens.Update(kDt, kDt);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tweens_Fill1000);

// Items hopping onto a stack: a jump then a punch, in 1,000 looping sequences.
void BM_Tweens_Sequence1000(benchmark::State& state) {
    Runtime rt(RuntimeConfig{.frameDeltaTime = kDt});
    TweenSystem& tweens = rt.AddSystem<TweenSystem>();
    for (int i = 0; i < kTweens; ++i) {
        GameObject& g = rt.CreateGameObject("item");
        Transform& t = g.GetTransform();
        Sequence seq = Tweens::CreateSequence(&g);
        // Jump heights run from 0 to 3.8 (i % 20 = 19). One round lasts 0.4 + 0.2 = 0.6 s, or 36
        // updates of 1/60 s.
        seq.Append(Tweens::LocalJump(t, {0, static_cast<float>(i % 20) * 0.2f, 0}, 1.5f, 1, 0.4f))
            .Append(Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.2f))
            .AppendCallback([] {});
        seq.SetLoops(-1);
    }
    for (auto _ : state) tweens.Update(kDt, kDt);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tweens_Sequence1000);

// Starting 1,000 short tweens and running them to their end: the cost of churn.
void BM_Tweens_StartAndFinish1000(benchmark::State& state) {
    Runtime rt(RuntimeConfig{.frameDeltaTime = kDt});
    TweenSystem& tweens = rt.AddSystem<TweenSystem>();
    std::vector<Transform*> items;
    for (int i = 0; i < kTweens; ++i) items.push_back(&rt.CreateGameObject("item").GetTransform());
    int done = 0;
    for (auto _ : state) {
        // Each tween lasts two steps, so the two updates below bring it to its end and the next
        // pass starts afresh. Dropping one would let unfinished tweens pile up.
        for (Transform* t : items) Tweens::Scale(*t, 1.2f, 2 * kDt).OnComplete([&done] { ++done; });
        tweens.Update(kDt, kDt);
        tweens.Update(kDt, kDt);
    }
    benchmark::DoNotOptimize(done);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tweens_StartAndFinish1000);

}  // namespace

BENCHMARK_MAIN();
