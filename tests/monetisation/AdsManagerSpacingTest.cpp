/*
 * Checks the minimum gap between interstitials on the virtual UTC clock. Tests move the clock with
 * AdvanceTo, make a request and watch two things: the mechanism's show counter and the close
 * callback. The timer starts at Init and moves again when an interstitial or a rewarded video
 * closes, but not when a show fails. The parameterised tests repeat each scenario over several
 * frame steps and time scales.
 */
#include <gtest/gtest.h>

#include "tests/monetisation/AdsManagerTestFixture.h"

namespace {

using Quillon::HyperCasual::OrvexSDK;
using Tarvo::Tech::AdsManager;

// The spacing is measured on the virtual UTC clock, so it must hold for any frame step and
// any time scale.
class AdsManagerSpacingTest : public testing::TestWithParam<AdsClockSpeed> {
protected:
    AdsManagerFixture fx{GetParam()};
    int closes = 0;
    int rewards = 0;

    // Returns whether this request reached the mechanism, by comparing the show counter before and
    // after; a show that later fails still counts as true.
    bool RequestInterstitial() {
        const int shows = fx.mechanisms->m_InterstitialShows;
        fx.ads->ShowInterstitialAdIfAvailable(fx.Count(closes));
        return fx.mechanisms->m_InterstitialShows > shows;
    }
};

TEST_P(AdsManagerSpacingTest, TheFirstInterstitialComesNoEarlierThanTheIntervalAfterInit) {
    fx.Init();
    EXPECT_EQ(fx.ads->LastInterstitialSecondsTimestamp(), AdsManagerFixture::kStartSeconds);

    // One second short of the interval is refused and 60 is accepted, so the comparison includes
    // the boundary.
    fx.AdvanceTo(59);
    EXPECT_FALSE(RequestInterstitial());
    EXPECT_EQ(closes, 1) << "a refused request answers at once";

    fx.AdvanceTo(60);
    EXPECT_TRUE(RequestInterstitial());
    EXPECT_EQ(fx.mechanisms->m_LastPlacement, AdsManager::INTERSTITIAL_PLACEMENT_AFTER_60);
    EXPECT_EQ(closes, 1) << "a shown interstitial answers when it closes";
    OrvexSDK::InterstitialCloseEvent.Invoke();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(fx.ads->LastInterstitialSecondsTimestamp(), AdsManagerFixture::kStartSeconds + 60);
}

TEST_P(AdsManagerSpacingTest, ARewardedCloseMovesTheEarliestInterstitial) {
    fx.Init();
    fx.AdvanceTo(60);
    ASSERT_TRUE(RequestInterstitial());
    OrvexSDK::InterstitialCloseEvent.Invoke();

    fx.AdvanceTo(100);
    EXPECT_FALSE(RequestInterstitial());
    // Cancelling at 119 moves the timer there, so the earliest interstitial becomes 119 + 60 =
    // 179: 120 and 178 are refused.
    fx.AdvanceTo(119);
    fx.ads->ShowRewardedAdIfAvailable(fx.Count(rewards), fx.Count(closes), "RV_Upgrade_CASHIER");
    OrvexSDK::VideoCancelEvent.Invoke();

    fx.AdvanceTo(120);
    EXPECT_FALSE(RequestInterstitial()) << "60 s after the interstitial but not after the rewarded close";
    fx.AdvanceTo(178);
    EXPECT_FALSE(RequestInterstitial());
    fx.AdvanceTo(179);
    EXPECT_TRUE(RequestInterstitial());
    EXPECT_EQ(rewards, 0);
}

TEST_P(AdsManagerSpacingTest, AFailedInterstitialDoesNotResetTheTimer) {
    fx.Init();
    fx.AdvanceTo(60);
    fx.mechanisms->m_FailShows = true;
    ASSERT_TRUE(RequestInterstitial());
    EXPECT_EQ(closes, 0);
    fx.Runtime().Step();
    EXPECT_EQ(closes, 1) << "the failure reaches the caller one frame later";
    EXPECT_EQ(fx.ads->LastInterstitialSecondsTimestamp(), AdsManagerFixture::kStartSeconds);

    fx.mechanisms->m_FailShows = false;
    EXPECT_TRUE(RequestInterstitial()) << "the next request may show at once";
}

TEST_P(AdsManagerSpacingTest, RewardedVideosAreNotSpaced) {
    fx.Init();
    // Requested at second 0, when an interstitial would be refused; the second video follows with
    // no wait at all.
    fx.ads->ShowRewardedAdIfAvailable(fx.Count(rewards), fx.Count(closes), "RV_Upgrade_PLAYER");
    EXPECT_EQ(fx.mechanisms->m_RewardedShows, 1);
    OrvexSDK::VideoSuccessEvent.Invoke();
    fx.ads->ShowRewardedAdIfAvailable(fx.Count(rewards), fx.Count(closes), "RV_Upgrade_PLAYER");
    EXPECT_EQ(fx.mechanisms->m_RewardedShows, 2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 0);
}

// A time scale of 0 freezes game time while UTC goes on, and 4 and 0.25 make the two run apart, so
// a timer kept on game time would fail here.
INSTANTIATE_TEST_SUITE_P(Speeds, AdsManagerSpacingTest,
                         testing::Values(AdsClockSpeed{1.f / 60.f, 1.f}, AdsClockSpeed{1.f / 60.f, 4.f},
                                         AdsClockSpeed{1.f / 60.f, 0.f}, AdsClockSpeed{0.5f, 1.f},
                                         AdsClockSpeed{1.f / 8.f, 0.25f}),
                         [](const testing::TestParamInfo<AdsClockSpeed>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // numbers are cut to integers: a step of 1/60 at scale 4 becomes
                             // Step16msScale400.
                             return "Step" + std::to_string(static_cast<int>(1000 * info.param.frameDeltaTime)) +
                                    "msScale" + std::to_string(static_cast<int>(100 * info.param.timeScale));
                         });

TEST(AdsManagerTimeTest, TotalSecondsCutsOffTheFraction) {
    using namespace std::chrono;
    const Engine::Clock::UtcTime t = Engine::Clock::UtcTime(seconds(1'700'000'000) + milliseconds(999));
    EXPECT_EQ(AdsManager::_GetTotalSeconds(t), 1'700'000'000);
    EXPECT_EQ(AdsManager::_GetTotalSeconds(Engine::Clock::UtcTime{}), 0);
}

TEST(AdsManagerTimeTest, TheIntervalIsConfigurableAndARequestBeforeInitIsAllowed) {
    AdsManagerFixture fx;
    fx.InstallMechanisms();
    int closes = 0;
    fx.ads->ShowInterstitialAdIfAvailable(fx.Count(closes));
    EXPECT_EQ(fx.mechanisms->m_InterstitialShows, 1) << "the timer was never reset";

    fx.ads->SetInterstitialMinimumInterval(10);
    EXPECT_EQ(fx.ads->_GetInterstitialTimer(), 10);
    // Init sets the timer to the start second, so from here 9 seconds is refused and 10 is
    // allowed.
    fx.ads->Init();
    fx.AdvanceTo(9);
    fx.ads->ShowInterstitialAdIfAvailable(fx.Count(closes));
    EXPECT_EQ(fx.mechanisms->m_InterstitialShows, 1);
    EXPECT_EQ(closes, 1);
    fx.AdvanceTo(10);
    fx.ads->ShowInterstitialAdIfAvailable(fx.Count(closes));
    EXPECT_EQ(fx.mechanisms->m_InterstitialShows, 2);
}

}  // namespace
