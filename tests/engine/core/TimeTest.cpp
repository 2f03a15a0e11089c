/*
 * Checks that the runtime's clock, fixed updates and random numbers are reproducible. The clock
 * tests advance a Runtime by hand and compare scaled with unscaled time; the random test needs no
 * runtime.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace Engine;

TEST(Clock, TimeScaleSlowsGameTimeButNotRealTime) {
    Runtime rt(RuntimeConfig{.startUtc = Clock::UtcTime{std::chrono::seconds(1'000'000)}});
    rt.RunFrames(60);
    EXPECT_NEAR(rt.GetClock().Time(), 1.0, 1e-4);
    rt.GetClock().SetTimeScale(0.5f);
    rt.RunFrames(60);
    // The first 60 frames add 1 s and the next 60 add 0.5 s at half scale, while unscaled time
    // reaches 2 s.
    EXPECT_NEAR(rt.GetClock().Time(), 1.5, 1e-4);
    EXPECT_NEAR(rt.GetClock().UnscaledTime(), 2.0, 1e-4);
    // The wall clock follows the simulation, whatever the machine's speed.
    EXPECT_NEAR(rt.GetClock().UtcNowSeconds(), 1'000'002.0, 1e-3);
    EXPECT_EQ(rt.GetClock().FrameCount(), 120);
}

TEST(Clock, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    Runtime rt(RuntimeConfig{.fixedDeltaTime = 1.f / 50.f});
    auto& c = rt.CreateGameObject("c").AddComponent<Counter>();
    rt.RunSeconds(1.0);
    EXPECT_NEAR(c.fixed, 50, 1);
    rt.GetClock().SetTimeScale(0);
    int before = c.fixed;
    rt.RunSeconds(1.0);
    EXPECT_EQ(c.fixed, before);
}

TEST(Random, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 10);
        EXPECT_EQ(x, b.Range(0, 10));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        differs |= x != c.Range(0, 10);
        float f = a.Range(2.f, 5.f);
        // The result is dropped, but the draw keeps b in step with a for the next round.
        b.Range(2.f, 5.f);
        EXPECT_GE(f, 2.f);
        EXPECT_LE(f, 5.f);
    }
    EXPECT_TRUE(differs);
}
