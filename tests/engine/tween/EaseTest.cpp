/*
 * Samples the easing curves through Evaluate and checks the properties that tweens build on: exact
 * values at both ends, clamping outside them, finite values between, and the shape of each family.
 * Curves that only rise are compared with the straight line and with their own previous sample.
 * Those that overshoot or bounce are judged by the lowest and highest value they reach.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/tween/Ease.h"

using namespace Engine;

TEST(Ease, ListHoldsEveryEase) {
    const auto all = AllEases();
    // InOutBounce is taken as the last enumerator, so an ease added after it needs this line
    // changed. The loop below then requires enum order, which also rules out duplicates.
    ASSERT_EQ(all.size(), static_cast<size_t>(Ease::InOutBounce) + 1);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(static_cast<size_t>(all[i]), i);
}

TEST(Ease, EveryEaseIsExactlyZeroAtStartAndOneAtEnd) {
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(ToString(ease));
        // Compared exactly, because a rounding error at either end would leave a tween slightly
        // off its start or end value. Times outside 0 to 1 must clamp to the same two values.
        EXPECT_EQ(Evaluate(ease, 0.f), 0.f);
        EXPECT_EQ(Evaluate(ease, 1.f), 1.f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.f);
        for (float t = 0.05f; t < 1.f; t += 0.05f) EXPECT_TRUE(std::isfinite(Evaluate(ease, t))) << t;
    }
}

TEST(Ease, InStartsSlowOutStartsFastAndBothOnlyRise) {
    struct Family {
        Ease in, out, inOut;
    };
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},     {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},  {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},  {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(ToString(f.in));
        float lastIn = 0, lastOut = 0, lastInOut = 0;
        // The ends are left out: there every curve equals t, and the strict comparisons below
        // would fail.
        for (int i = 1; i < 20; ++i) {
            const float t = static_cast<float>(i) / 20.f;
            const float in = Evaluate(f.in, t), out = Evaluate(f.out, t), inOut = Evaluate(f.inOut, t);
            EXPECT_LT(in, t);
            EXPECT_GT(out, t);
            // Equal neighbours are allowed, so a very flat stretch still counts as rising.
            EXPECT_GE(in, lastIn);
            EXPECT_GE(out, lastOut);
            EXPECT_GE(inOut, lastInOut);
            // InOut is In on the first half and Out on the second, point-symmetric about the middle.
            EXPECT_NEAR(inOut + Evaluate(f.inOut, 1.f - t), 1.f, 1e-5f);
            lastIn = in, lastOut = out, lastInOut = inOut;
        }
        EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(Ease, BackAndElasticOvershootWhileBounceStaysInRange) {
    auto range = [](Ease ease) {
        // Starting from the end values 0 and 1 means a curve that stays in range gives exactly {0,
        // 1}, and an overshoot shows up as lo below 0 or hi above 1.
        float lo = 0, hi = 1;
        for (int i = 1; i < 200; ++i) {
            const float v = Evaluate(ease, static_cast<float>(i) / 200.f);
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    EXPECT_LT(range(Ease::InBack).first, -0.05f);
    EXPECT_GT(range(Ease::OutBack).second, 1.05f);
    EXPECT_LT(range(Ease::InElastic).first, -0.05f);
    EXPECT_GT(range(Ease::OutElastic).second, 1.05f);
    for (Ease bounce : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
        auto [lo, hi] = range(bounce);
        EXPECT_GE(lo, 0.f) << ToString(bounce);
        EXPECT_LE(hi, 1.f) << ToString(bounce);
    }
    EXPECT_NEAR(Evaluate(Ease::Linear, 0.3f), 0.3f, 1e-7f);
}
