#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "foundation/TarvoSDK.h"
#include "monetisation/MonetisationComponents.h"
#include "tests/monetisation/AdsManagerTestFixture.h"

namespace {

using Quillon::HyperCasual::OrvexSDK;

using Tarvo::Tech::AdsManager;

class AdsManagerCallbacksTest : public testing::Test {
protected:
    void SetUp() override {
        fx.Init();
        // The interval counts from Init, so at 60 seconds an interstitial is due and the tests can
        // request one directly.
        fx.AdvanceTo(60);
    }
    void RequestRewarded() { fx.ads->ShowRewardedAdIfAvailable(fx.Count(rewards), fx.Count(closes), "RV_Upgrade_STYLIST_1"); }
    void RequestInterstitial() { fx.ads->ShowInterstitialAdIfAvailable(fx.Count(closes)); }

    AdsManagerFixture fx;
    int rewards = 0;
    int closes = 0;
};

struct SdkEventCase {
    const char* name;
    const OrvexSDK::Event* event;
    bool rewardedRequest;
    bool resetsTimer;
    int rewards;
    int closes;
};

TEST_F(AdsManagerCallbacksTest, EachSdkEventCallsOneCallbackAndResetsTheTimerOnlyAfterAnAdvertRan) {
    // Success answers with the reward alone and every other event with close alone. A cancelled
    // video still moves the timer, but the two fail events leave it.
    const SdkEventCase cases[] = {
        {"InterstitialCloseEvent", &OrvexSDK::InterstitialCloseEvent, false, true, 0, 1},
        {"InterstitialFailEvent", &OrvexSDK::InterstitialFailEvent, false, false, 0, 1},
        {"VideoSuccessEvent", &OrvexSDK::VideoSuccessEvent, true, true, 1, 0},
        {"VideoCancelEvent", &OrvexSDK::VideoCancelEvent, true, true, 0, 1},
        {"VideoFailEvent", &OrvexSDK::VideoFailEvent, true, false, 0, 1},
    };
    for (const SdkEventCase& c : cases) {
        SCOPED_TRACE(c.name);
        rewards = closes = 0;
        // 61 seconds is more than the interval, so a timer moved by the previous case cannot
        // refuse this interstitial.
        fx.AdvanceTo(fx.ElapsedUtc() + 61);
        const int64_t before = fx.ads->LastInterstitialSecondsTimestamp();
        if (c.rewardedRequest)
            RequestRewarded();
        else
            RequestInterstitial();
        ASSERT_EQ(rewards + closes, 0) << "a shown advert answers only through the SDK's events";
        c.event->Invoke();
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(closes, c.closes);
        const int64_t now = AdsManager::_GetTotalSeconds(fx.Runtime().GetClock().UtcNow());
        EXPECT_EQ(fx.ads->LastInterstitialSecondsTimestamp(), c.resetsTimer ? now : before);
    }
}

TEST_F(AdsManagerCallbacksTest, ARewardedRequestWithNothingReadyCallsOnlyCloseAtOnce) {
    fx.mechanisms->m_RewardedReady = false;
    EXPECT_FALSE(fx.ads->IsRewardedAdReady("RV_Upgrade_STYLIST_1"));
    RequestRewarded();
    EXPECT_EQ(fx.mechanisms->m_RewardedShows, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);
    fx.Runtime().RunFrames(5);
    EXPECT_EQ(closes, 1);
}

TEST_F(AdsManagerCallbacksTest, ARewardedVideoWatchedToTheEndCallsOnlyTheRewardAndKeepsCloseStored) {
    EXPECT_TRUE(fx.ads->IsRewardedAdReady("RV_Upgrade_STYLIST_1"));
    RequestRewarded();
    EXPECT_EQ(fx.mechanisms->m_LastPlacement, "RV_Upgrade_STYLIST_1");
    OrvexSDK::VideoSuccessEvent.Invoke();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 0);

    // The events are class-level: an advert that other code shows still reaches the stored callbacks.
    OrvexSDK::VideoCancelEvent.Invoke();
    EXPECT_EQ(closes, 1);

    int laterCloses = 0;
    fx.ads->ShowInterstitialAdIfAvailable(fx.Count(laterCloses));  // refused: the reward reset the timer
    EXPECT_EQ(laterCloses, 1);
    OrvexSDK::VideoCancelEvent.Invoke();
    EXPECT_EQ(closes, 1) << "the next request cleared the stored close callback";

    fx.mechanisms->m_RewardedReady = false;
    int laterRewards = 0;
    // Nothing is ready, so this request calls its own close at once, bringing laterCloses to 2,
    // yet it still drops the reward callback left from the first request.
    fx.ads->ShowRewardedAdIfAvailable(fx.Count(laterRewards), fx.Count(laterCloses), "RV_Upgrade_STYLIST_2");
    OrvexSDK::VideoSuccessEvent.Invoke();
    EXPECT_EQ(rewards, 1) << "the next rewarded request cleared the stored reward callback";
    EXPECT_EQ(laterRewards, 0);
    EXPECT_EQ(laterCloses, 2);
}

TEST_F(AdsManagerCallbacksTest, RequestsTheSdkCannotServeEndInTheCloseCallbackOneFrameLater) {
    // The mechanisms still report ready, so the show goes out and the fail event comes only on the
    // next frame; with nothing ready, close would come at once.
    fx.mechanisms->m_FailShows = true;
    RequestInterstitial();
    EXPECT_EQ(closes, 0);
    fx.Runtime().Step();
    EXPECT_EQ(closes, 1);

    RequestRewarded();
    EXPECT_EQ(closes, 1);
    fx.Runtime().Step();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdsManagerCallbacksTest, ACallbackMayMakeTheNextRequest) {
    int second = 0;
    // The inner request runs from inside the outer close callback, so the manager must have moved
    // its timer before calling out, and must cope with its stored callback being replaced during
    // the call.
    fx.ads->ShowInterstitialAdIfAvailable([&] { fx.ads->ShowInterstitialAdIfAvailable(fx.Count(second)); });
    OrvexSDK::InterstitialCloseEvent.Invoke();
    EXPECT_EQ(second, 1) << "refused at once: the close reset the timer";
}

TEST_F(AdsManagerCallbacksTest, ADelayedInterstitialWaitsGameTime) {
    // At half speed 2 seconds of game time take 4 seconds of running: nothing shows after 3.9, and
    // the show has come by 4.1.
    fx.Runtime().GetClock().SetTimeScale(0.5f);
    fx.ads->ShowInterstitialWithDelay(2.f, fx.Count(closes));
    fx.Runtime().RunSeconds(3.9);
    EXPECT_EQ(fx.mechanisms->m_InterstitialShows, 0);
    fx.Runtime().RunSeconds(0.2);
    EXPECT_EQ(fx.mechanisms->m_InterstitialShows, 1);
}

TEST_F(AdsManagerCallbacksTest, DestroyBannerHidesTheSdkBanner) {
    fx.ads->DestroyBanner();
    EXPECT_EQ(fx.mechanisms->m_BannerHides, 1);
}

TEST_F(AdsManagerCallbacksTest, ADestroyedManagerIgnoresLaterEvents) {
    RequestInterstitial();
    // A frame runs after the destruction and before the event is raised. By then the manager must
    // have unsubscribed, as the static event outlives it and would otherwise call into a dead
    // object.
    fx.Runtime().Destroy(fx.ads->GetGameObject());
    fx.Runtime().Step();
    OrvexSDK::InterstitialCloseEvent.Invoke();
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(OrvexSDK::InterstitialCloseEvent.HasSubscribers());
}

TEST(AdsManagerStartTest, InitStartsTheSdkAndItsStartUpShowsTheBannerAFrameAfterInitialisation) {
    // Both orders must end with one banner: an SDK already initialised shows it within the three
    // frames, a later one only on the frame after CompleteInitialization.
    for (bool completeFirst : {false, true}) {
        SCOPED_TRACE(completeFirst ? "SDK initialised before Init" : "SDK initialised after Init");
        AdsManagerFixture fx;
        OrvexSDK::StartOrvexSDK();
        fx.InstallMechanisms();
        if (completeFirst) OrvexSDK::Instance()->CompleteInitialization();
        fx.ads->Init();
        ASSERT_NE(fx.Runtime().Find(OrvexSDK::OBJECT_NAME), nullptr);
        fx.Runtime().RunFrames(3);
        EXPECT_EQ(fx.mechanisms->m_BannerShows, completeFirst ? 1 : 0);
        if (!completeFirst) {
            OrvexSDK::Instance()->CompleteInitialization();
            EXPECT_EQ(fx.mechanisms->m_BannerShows, 0);
            fx.Runtime().Step();
            EXPECT_EQ(fx.mechanisms->m_BannerShows, 1);
        }
    }
}

TEST(AdsManagerStartTest, WithoutAdvertMechanismsEveryRequestAnswersWithCloseAtOnce) {
    AdsManagerFixture fx;
    fx.ads->Init();
    int rewards = 0, closes = 0;
    fx.AdvanceTo(61);
    // With no mechanisms installed there is nothing to show even though the 60 seconds have
    // passed, so each request takes the close path.
    fx.ads->ShowInterstitialAdIfAvailable(fx.Count(closes));
    fx.ads->ShowRewardedAdIfAvailable(fx.Count(rewards), fx.Count(closes), "RV_Upgrade_HAIR_DYE");
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(fx.ads->IsRewardedAdReady("RV_Upgrade_HAIR_DYE"));
    fx.ads->DestroyBanner();
}

TEST(AdsManagerStartTest, TheManagerRegistryStartsItAndTheSdkOnce) {
    {
        Engine::RuntimeConfig config;
        config.startUtc = Engine::Clock::UtcTime(std::chrono::seconds(AdsManagerFixture::kStartSeconds));
        Engine::Runtime rt(config);
        Engine::GameObject& root = rt.CreateUnbuilt("TarvoSDK");
        rt.CreateUnbuilt("AdsManager", &root).AddComponent<AdsManager>();
        root.AddComponent<Tarvo::Tech::TarvoSDK>();
        rt.Activate(root);

        AdsManager& ads = Tarvo::Tech::TarvoSDK::Instance()->GetManager<AdsManager>();
        EXPECT_EQ(ads.LastInterstitialSecondsTimestamp(), AdsManagerFixture::kStartSeconds);
        ASSERT_NE(OrvexSDK::Instance(), nullptr);
        EXPECT_EQ(rt.FindObjectsOfType<OrvexSDK>().size(), 1u);
        EXPECT_TRUE(OrvexSDK::InterstitialCloseEvent.HasSubscribers());
    }
}

// Components and fields are looked up by name, so renaming a registered string breaks this test
// even when the code still compiles.
TEST(AdsManagerStartTest, IsRegisteredWithItsInterval) {
    Engine::ComponentRegistry registry;
    Tarvo::Tech::RegisterMonetisationComponents(registry);
    const auto* ads = registry.Find("AdsManager");
    ASSERT_NE(ads, nullptr);
    EXPECT_NE(ads->FindField("m_InterstitialMinimumInterval"), nullptr);
    const auto* tarvo = registry.Find("TarvoAdsManager");
    ASSERT_NE(tarvo, nullptr);
    EXPECT_NE(tarvo->FindField("m_IsRewardedAdAvailable"), nullptr);
}

}  // namespace
