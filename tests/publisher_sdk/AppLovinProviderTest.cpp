/*
 * Plays the mediation SDK by hand to check how the provider loads, shows and retries ads, passes
 * on consent and turns paid impressions into lifetime revenue. Calls made by the provider land in
 * the fake's `calls` with their time; callbacks raised by a test travel through the provider and
 * come back as lines that ProviderWorld collects until Take(). Tests call FinishInitialization()
 * before they expect an ad to load. Delays run on the engine's clock, so time passes only when a
 * test steps frames, at 60 a second. The last test runs the revenue tracker alone, without a
 * provider.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OrvexSDKTestWorld.h"
#include "engine/core/GameObject.h"
#include "platform/FacebookSdk.h"
#include "platform/MediationSdk.h"
#include "publisher_sdk/AdImpressionTracker.h"
#include "publisher_sdk/AppLovinProvider.h"

namespace {

using Engine::LogLevel;
using Fixtures::LogCapture;
using Platform::MediationSdk;
using Quillon::HyperCasual::AdImpressionTracker;
using Quillon::HyperCasual::AppLovinProvider;
using Quillon::HyperCasual::OrvexSDK;
using SdkTest::SdkWorld;

// A mediation SDK that records each call with the engine's unscaled time; the test raises its callbacks.
struct FakeMediationSdk : MediationSdk {
    // `what` is the call and its arguments as one text, such as "load rewarded desktop-rewarded";
    // `at` is unscaled time, so delays can be measured while the time scale is 0.
    struct Call {
        std::string what;
        double at;
    };
    Engine::Runtime& runtime;
    std::vector<Call> calls;
    // Readiness by ad unit, shared by both ad kinds. Loading and showing do not change it; a test
    // sets it to play the SDK's part.
    std::map<std::string, bool> ready;
    bool initialized = false;
    bool hasUserConsent = false, doNotSell = false;

    explicit FakeMediationSdk(Engine::Runtime& rt) : MediationSdk(rt), runtime(rt) {}
    void Record(std::string what) { calls.push_back({std::move(what), runtime.GetClock().UnscaledTime()}); }
    size_t CountOf(const std::string& what) const {
        size_t n = 0;
        for (const Call& c : calls) n += c.what == what;
        return n;
    }

    void SetUserId(const std::string& id) override { Record("user " + id); }
    void SetSdkKey(const std::string& key) override { Record("key " + key); }
    void InitializeSdk() override { Record("initialize"); }
    bool IsInitialized() const override { return initialized; }
    // The consent flags are stored and not recorded, so they do not appear in the call sequence
    // that the first test compares in full.
    void SetHasUserConsent(bool c) override { hasUserConsent = c; }
    void SetDoNotSell(bool d) override { doNotSell = d; }
    void LoadRewardedAd(const std::string& unit) override { Record("load rewarded " + unit); }
    // A unit that was never set counts as not ready. The count comes first because at() throws on
    // a missing key, and operator[] is not available in a const method.
    bool IsRewardedAdReady(const std::string& unit) const override { return ready.count(unit) && ready.at(unit); }
    void ShowRewardedAd(const std::string& unit, const std::string& p) override { Record("show rewarded " + unit + " " + p); }
    void LoadInterstitial(const std::string& unit) override { Record("load interstitial " + unit); }
    bool IsInterstitialReady(const std::string& unit) const override { return IsRewardedAdReady(unit); }
    void ShowInterstitial(const std::string& unit, const std::string& p) override {
        Record("show interstitial " + unit + " " + p);
    }
    void CreateBanner(const std::string& unit, BannerPosition) override { Record("create banner " + unit); }
    void ShowBanner(const std::string& unit) override { Record("show banner " + unit); }
    void HideBanner(const std::string& unit) override { Record("hide banner " + unit); }

    void FinishInitialization() {
        // The flag is set before the event, so a handler that asks IsInitialized() already gets
        // true.
        initialized = true;
        OnSdkInitialized.Invoke();
    }
};

// The SDK's world with its local configuration, the social SDK on the bridge, a fake mediation
// SDK and a provider over it; every provider event is heard as a line.
class ProviderWorld {
public:
    explicit ProviderWorld(bool consent = false, bool autoCaching = true) {
        OrvexSDK::StartOrvexSDK();  // before the fake exists: the SDK starts no mediation of its own
        Build(consent, autoCaching);
    }
    ~ProviderWorld() { m_Sdk.reset(); }

    // A new run over the same folders.
    void Restart() {
        // The fake holds a reference to the runtime of the run that is ending, so it has to go
        // before that run does.
        m_Sdk.reset();
        m_World.Restart();
        OrvexSDK::StartOrvexSDK();
        // A restarted world has consent refused and automatic caching on, whatever the constructor
        // was given.
        Build(false, true);
    }

    SdkWorld& World() { return m_World; }
    FakeMediationSdk& Sdk() { return *m_Sdk; }
    AppLovinProvider& Provider() { return *m_Provider.Get(); }
    AdImpressionTracker& Tracker() { return *Provider().ImpressionTracker(); }
    Platform::FacebookSdk& Social() { return *m_World.Runtime().GetSystem<Platform::FacebookSdk>(); }

    // Converts to whole frames, rounded to the nearest: 0.3 s gives 18 frames, 0.02 s gives 1.
    void Seconds(double seconds) { m_World.Runtime().RunFrames(static_cast<int64_t>(seconds * 60 + 0.5)); }
    double Now() { return m_World.Runtime().GetClock().UnscaledTime(); }
    // Swapping empties the list, so each call returns just the lines heard since the one before.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(m_Heard);
        return out;
    }
    // The time of the next call named `what` after now, stepping up to `limit` seconds.
    double NextCall(const std::string& what, double limit) {
        // Calls from before this point do not count, so an earlier load of the same unit is not
        // mistaken for the retry. The time is read from the last recorded call, which is the one
        // looked for as long as no other call follows it in the same frame. -1 means that the
        // limit passed without one.
        const size_t before = m_Sdk->CountOf(what);
        for (int frames = 0; frames < limit * 60 + 2; ++frames) {
            m_World.Runtime().Step();
            if (m_Sdk->CountOf(what) > before) return m_Sdk->calls.back().at;
        }
        return -1;
    }
    // Raises the revenue callback of the interstitial unit. All fields but revenue and placement
    // are fixed, and they reappear in the parameters of the ad_impression event.
    void Paid(double revenue, const std::string& placement = "I_After60sec") {
        Sdk().Interstitial.OnAdRevenuePaid.Invoke(
            "desktop-interstitial", {.adUnitIdentifier = "desktop-interstitial",
                                     .networkName = "AdMob",
                                     .creativeIdentifier = "cr-1",
                                     .placement = placement,
                                     .revenue = revenue});
    }
    // Clears the events after reading, so the next call lists only what was sent since. Call it
    // once and drop the result to get rid of the events from the start.
    std::vector<std::string> SentNames() {
        std::vector<std::string> names = m_World.EventNames();
        m_World.ClearEvents();
        return names;
    }

private:
    void Build(bool consent, bool autoCaching) {
        Engine::Runtime& rt = m_World.Runtime();
        if (!rt.GetSystem<Platform::FacebookSdk>()) rt.AddSystem<Platform::FacebookSdk>(rt);
        // The fake must exist before Initialize() below, whose calls it is there to record.
        m_Sdk = std::make_unique<FakeMediationSdk>(rt);
        AppLovinProvider& provider =
            rt.CreateGameObject(AppLovinProvider::OBJECT_NAME).AddComponent<AppLovinProvider>();
        m_Provider = provider;
        auto hear = [this](std::string line) { return [this, line] { m_Heard.push_back(line); }; };
        // For events that carry a placement. The placement follows after a space, so an empty one
        // leaves a line that ends in a space, as in "video fail ".
        auto hearPlacement = [this](std::string line) {
            return [this, line](const std::string& p) { m_Heard.push_back(line + " " + p); };
        };
        m_Links.clear();
        m_Links.push_back(provider.VideoSuccessEvent.Subscribe(hear("success")));
        m_Links.push_back(provider.VideoCaneceledEvent.Subscribe(hear("canceled")));
        m_Links.push_back(provider.VideoFailEvent.Subscribe(hearPlacement("video fail")));
        m_Links.push_back(provider.VideoDisplayEvent.Subscribe(hearPlacement("video display")));
        m_Links.push_back(provider.EndOfAdEvent.Subscribe(hear("end of ad")));
        m_Links.push_back(provider.AdFailEvent.Subscribe(hear("ad fail")));
        m_Links.push_back(provider.InterstitialCachedFailEvent.Subscribe(hear("interstitial cache fail")));
        m_Links.push_back(provider.VideoCachedFailEvent.Subscribe(hear("video cache fail")));
        // Consent is set before Initialize(), so the provider knows the answer when it starts the
        // SDK. The listeners are attached earlier still, so nothing sent during the start is
        // missed.
        provider.SetConsent(consent);
        provider.Initialize(autoCaching);
    }

    // The ids the tests expect to find in the recorded calls. This member comes before m_Sdk so
    // that it is destroyed after it: the fake refers to this world's runtime.
    SdkWorld m_World{SdkWorld::Plist({{"AppLovin_id", "key-1"},
                                      {"applovin_video_id", "desktop-rewarded"},
                                      {"applovin_interstitial_id", "desktop-interstitial"},
                                      {"applovin_banner_id", "desktop-banner"}})};
    std::unique_ptr<FakeMediationSdk> m_Sdk;
    Engine::Ref<AppLovinProvider> m_Provider;
    std::vector<std::string> m_Heard;
    std::vector<Engine::Subscription> m_Links;
};

// Pins the whole sequence: user id and key go in before the SDK is initialised, and the three ad
// calls wait for its callback.
TEST(AppLovinProvider, InitialisesTheSdkAndOnceReadyLoadsBothKindsAndCreatesTheBanner) {
    LogCapture log;
    ProviderWorld world;
    EXPECT_TRUE(log.Has(LogLevel::Info, {"START Init AppLovin"}));
    EXPECT_TRUE(log.Has(LogLevel::Info, {"END Init AppLivin"}));
    EXPECT_EQ(world.Provider().VideoId(), "desktop-rewarded");
    ASSERT_NE(world.Provider().ImpressionTracker(), nullptr);
    EXPECT_EQ(world.Provider().ImpressionTracker()->GetGameObject().Name(), AdImpressionTracker::OBJECT_NAME);
    EXPECT_FALSE(world.Provider().IsInterstitialReady("I_After60sec"));
    world.Sdk().FinishInitialization();
    // Without that guard the list below would hold both loads and the banner twice.
    world.Sdk().FinishInitialization();  // the handler heard the first only
    std::vector<std::string> calls;
    for (const auto& c : world.Sdk().calls) calls.push_back(c.what);
    EXPECT_EQ(calls, (std::vector<std::string>{"user ", "key key-1", "initialize", "load rewarded desktop-rewarded",
                                               "load interstitial desktop-interstitial",
                                               "create banner desktop-banner"}));
}

TEST(AppLovinProvider, RetriesAFailedLoadAfterAGrowingDelayCappedAt64sAndASuccessResetsIt) {
    EXPECT_NEAR(AppLovinProvider::RetryDelay(1), 1.414, 0.001);
    EXPECT_NEAR(AppLovinProvider::RetryDelay(2), 2, 0.001);
    EXPECT_NEAR(AppLovinProvider::RetryDelay(3), 2.828, 0.001);
    EXPECT_NEAR(AppLovinProvider::RetryDelay(11), 45.25, 0.01);
    EXPECT_EQ(AppLovinProvider::RetryDelay(12), 64);
    EXPECT_EQ(AppLovinProvider::RetryDelay(40), 64);  // the unbounded formula would wait 12 days

    struct Case {
        const char* kind;
        const char* unit;
    };
    for (const Case& c : {Case{"interstitial", "desktop-interstitial"}, Case{"rewarded", "desktop-rewarded"}}) {
        SCOPED_TRACE(c.kind);
        ProviderWorld world;
        world.Sdk().FinishInitialization();
        world.World().Runtime().GetClock().SetTimeScale(0);  // real time: retries go on while paused
        auto& callbacks = std::string(c.kind) == "rewarded" ? world.Sdk().Rewarded : world.Sdk().Interstitial;
        const std::string load = std::string("load ") + c.kind + " " + c.unit;
        // Fails one load and returns the seconds until the provider asks for that unit again. The
        // limit of 70 s lies above the cap, so the longest retry is still seen.
        auto failThenWait = [&] {
            callbacks.OnAdLoadFailed.Invoke(c.unit, {MediationSdk::ERROR_NO_FILL, "no fill"});
            const double failedAt = world.Now();
            return world.NextCall(load, 70) - failedAt;
        };
        // A retry can only happen on a frame, so it may be up to one frame away from the exact
        // delay.
        const double frame = 1.0 / 60;
        for (double expected : {1.414, 2.0, 2.828}) EXPECT_NEAR(failThenWait(), expected, frame);
        callbacks.OnAdLoaded.Invoke(c.unit, {});
        // Three failures came before the successful load; without the reset this one would wait 4
        // s as the fourth in a row.
        EXPECT_NEAR(failThenWait(), 1.414, frame);
        // Failures 2 to 13 only raise the count. Uncapped, the 14th would wait 128 s.
        for (int n = 2; n <= 13; ++n) failThenWait();
        EXPECT_NEAR(failThenWait(), 64, frame);  // 14th failure in a row
        callbacks.OnAdLoadFailed.Invoke("some-other-unit", {MediationSdk::ERROR_NO_FILL, "no fill"});
        // The wait is longer than the longest delay, so -1 means that no retry was planned and not
        // that it is still to come.
        EXPECT_EQ(world.NextCall(load, 70), -1);  // another unit's failure plans no retry
    }
}

// The reward may come before or after the ad is hidden, so the provider waits half a second before
// it decides. A reward within that time makes a success, a later one is dropped, and either way
// one outcome is reported.
TEST(AppLovinProvider, EachVideoEndsHalfASecondAfterItIsHiddenWithOneOutcome) {
    struct Case {
        const char* what;
        double rewardAt;  // seconds after hidden; negative: before it; NaN: never
        std::vector<std::string> heard;
    };
    // NaN is neither below 0, nor 0 or more, nor above 0.5, so in this row both places that raise
    // a reward are skipped and no late-reward warning is expected.
    const double never = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"reward before hidden", -1, {"video display RV_Upgrade_Chair", "success"}},
        {"no reward", never, {"video display RV_Upgrade_Chair", "canceled"}},
        {"reward 0.3 s after hidden", 0.3, {"video display RV_Upgrade_Chair", "success"}},
        {"reward after the end", 0.7, {"video display RV_Upgrade_Chair", "canceled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        ProviderWorld world;
        world.Sdk().FinishInitialization();
        auto& rv = world.Sdk().Rewarded;
        const std::string unit = "desktop-rewarded";
        world.Sdk().ready[unit] = true;
        ASSERT_TRUE(world.Provider().IsVideoAvailable("any"));
        world.Provider().ShowVideo("RV_Upgrade_Chair");
        EXPECT_TRUE(world.Provider().IsVideoShowed());
        // Plays an SDK whose loaded ad is used up by the showing.
        world.Sdk().ready[unit] = false;
        rv.OnAdDisplayed.Invoke(unit, {});
        world.Seconds(15);
        if (c.rewardAt < 0) rv.OnAdReceivedReward.Invoke(unit, {}, {});
        rv.OnAdHidden.Invoke(unit, {});
        EXPECT_FALSE(world.Provider().IsVideoShowed());
        // One load came from the start, the other from hiding the ad, without waiting for the
        // outcome.
        EXPECT_EQ(world.Sdk().CountOf("load rewarded " + unit), 2u);  // the next one, at once
        // Must neither load a third time nor lead to a second outcome.
        rv.OnAdHidden.Invoke(unit, {});                                // a second hidden
        rv.OnAdReceivedReward.Invoke("another-unit", {}, {});
        EXPECT_TRUE(log.Has(LogLevel::Warning, {"rewarded hidden with no video showing; dropped"}));
        EXPECT_TRUE(log.Has(LogLevel::Warning, {"rewarded reward for unit 'another-unit'", "dropped"}));
        world.Sdk().ready[unit] = true;
        // An ad is ready, yet a new video has to wait: while the last one is still ending, a late
        // reward could not be told apart from one for the new video.
        EXPECT_FALSE(world.Provider().IsVideoAvailable("any"));  // not while the last one ends
        if (c.rewardAt >= 0) {
            world.Seconds(c.rewardAt);
            rv.OnAdReceivedReward.Invoke(unit, {}, {});
        }
        // Long enough to pass the half second in each row. With 0.7 the end came after 30 frames
        // and the reward after 42, so "canceled" was already out.
        world.Seconds(1);
        EXPECT_EQ(world.Take(), c.heard);
        // True for the 0.7 row alone.
        EXPECT_EQ(log.Has(LogLevel::Warning, {"a reward with no video showing or ending; dropped"}), c.rewardAt > 0.5);

        // The next video inherits no reward.
        world.Provider().ShowVideo("RV_Upgrade_Chair");
        // No reward is raised for this showing, so a leftover one from the round before would show
        // up as "success". OnAdDisplayed is not raised either, hence no "video display" line.
        rv.OnAdHidden.Invoke(unit, {});
        world.Seconds(1);
        EXPECT_EQ(world.Take(), (std::vector<std::string>{"canceled"}));
    }
}

// A show that goes wrong can bring several callbacks: a repeated failure, then a hidden. The
// caller must still hear one failure and no ordinary end.
TEST(AppLovinProvider, AShowThatCannotBeServedOrFailsToDisplayReportsOnce) {
    ProviderWorld world;
    world.Provider().ShowVideo("Shop_Skin");  // not initialised
    // The failure is not raised inside ShowVideo() but one frame later, so a caller is not called
    // back in the middle of its own request.
    EXPECT_TRUE(world.Take().empty());
    world.Seconds(0.02);
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"video fail "}));  // the last shown video's placement

    world.Sdk().FinishInitialization();
    const std::string unit = "desktop-interstitial";
    world.Sdk().ready[unit] = true;
    world.Sdk().ready["desktop-rewarded"] = true;
    world.Provider().ShowAdWithLocation("I_After60sec");
    EXPECT_TRUE(world.Provider().IsAdShowed());
    world.Sdk().Interstitial.OnAdDisplayFailed.Invoke(unit, {MediationSdk::ERROR_DISPLAY_FAILED, ""}, {});
    world.Sdk().Interstitial.OnAdDisplayFailed.Invoke(unit, {MediationSdk::ERROR_DISPLAY_FAILED, ""}, {});
    // The failure has already closed this showing, so the hidden callback must not add an "end of
    // ad".
    world.Sdk().Interstitial.OnAdHidden.Invoke(unit, {});
    EXPECT_FALSE(world.Provider().IsAdShowed());
    world.Provider().ShowVideo("Shop_Money");
    world.Sdk().Rewarded.OnAdDisplayFailed.Invoke("desktop-rewarded", {MediationSdk::ERROR_DISPLAY_FAILED, ""}, {});
    // The same for the video: after the failure no "canceled" may follow, even when the half
    // second is over.
    world.Sdk().Rewarded.OnAdHidden.Invoke("desktop-rewarded", {});
    world.Seconds(1);
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"ad fail", "video fail Shop_Money"}));
    // Two display failures and a hidden lead to one reload, not three.
    EXPECT_EQ(world.Sdk().CountOf("load interstitial " + unit), 2u);  // at start and after the failure
}

// hasUserConsent follows the answer and doNotSell is its opposite. The social SDK's data
// processing options are set on a grant and left alone on a refusal.
TEST(AppLovinProvider, ConsentSetsTheSdksFlagsAndOnlyAGrantTouchesTheAudienceNetwork) {
    struct Case {
        bool consent;
        bool hasUserConsent, doNotSell, audienceNetworkSet;
    };
    for (const Case& c : {Case{true, true, false, true}, Case{false, false, true, false}}) {
        SCOPED_TRACE(c.consent);
        ProviderWorld world(c.consent);
        EXPECT_EQ(world.Provider().Consent(), c.consent);
        EXPECT_EQ(world.Sdk().hasUserConsent, c.hasUserConsent);
        EXPECT_EQ(world.Sdk().doNotSell, c.doNotSell);
        EXPECT_EQ(world.Social().DataProcessingOptionsSet(), c.audienceNetworkSet);
        if (c.audienceNetworkSet) {
            EXPECT_TRUE(world.Social().DataProcessingOptions().empty());
            EXPECT_EQ(world.Social().DataProcessingCountry(), 0);
            EXPECT_EQ(world.Social().DataProcessingState(), 0);
        }
        // Flips the answer after the start; both flags must turn over without another
        // Initialize().
        world.Provider().ChangeConsent(!c.consent);  // a later change applies at once
        EXPECT_EQ(world.Sdk().hasUserConsent, !c.hasUserConsent);
        EXPECT_EQ(world.Sdk().doNotSell, !c.doNotSell);
    }
}

// Automatic caching loads once when the SDK is ready, and asking again adds nothing (1, 1). Manual
// caching has nothing loaded until it is asked (0, 1).
TEST(AppLovinProvider, ManualCachingLoadsTheFirstInterstitialOnlyWhenAskedAndReloadsInBothModes) {
    struct Case {
        bool autoCaching;
        size_t loadsAtStart, loadsAfterAsking;
    };
    for (const Case& c : {Case{true, 1, 1}, Case{false, 0, 1}}) {
        SCOPED_TRACE(c.autoCaching);
        ProviderWorld world(false, c.autoCaching);
        const std::string load = "load interstitial desktop-interstitial";
        world.Provider().StartCachingInterstitial();  // before the SDK is ready: nothing
        EXPECT_EQ(world.Sdk().CountOf(load), 0u);
        world.Sdk().FinishInitialization();
        EXPECT_EQ(world.Sdk().CountOf(load), c.loadsAtStart);
        world.Provider().StartCachingInterstitial();
        EXPECT_EQ(world.Sdk().CountOf(load), c.loadsAfterAsking);
        world.Sdk().ready["desktop-interstitial"] = true;
        world.Provider().ShowAdWithLocation("I_After60sec");
        world.Sdk().Interstitial.OnAdHidden.Invoke("desktop-interstitial", {});
        // After a showing the next ad is loaded in either mode, which gives 2 loads in both rows.
        EXPECT_EQ(world.Sdk().CountOf(load), c.loadsAfterAsking + 1);
        EXPECT_EQ(world.Take(), (std::vector<std::string>{"end of ad"}));
    }
}

TEST(AppLovinProvider, ImpressionsAddUpToTheLifetimeRevenueAndPassEachFloorOnce) {
    ProviderWorld world;
    world.Sdk().FinishInitialization();
    // Drops the events of the start, so that the next list holds those of the first impression
    // alone.
    world.SentNames();
    // 0.06 stays below the first floor of 0.1, so no floor event is sent.
    world.Paid(0.06);
    EXPECT_EQ(world.SentNames(), (std::vector<std::string>{"ad_impression", "custom_ad_impression"}));
    // The events are copied here because the parameters are checked below, and SentNames() would
    // return names only and clear the rest.
    const auto impression = [&] {
        world.Paid(0.05);
        return world.World().Events();
    }();
    EXPECT_EQ(world.Tracker().LifetimeRevenue(), 0.11);
    EXPECT_EQ(world.World().Prefs().GetString(AdImpressionTracker::LIFETIME_REVENUE_KEY), "0.11");
    ASSERT_EQ(impression.size(), 3u);
    // 0.06 and 0.05 make 0.11, which passes 0.1. The floor event goes out ahead of the
    // impression's own two.
    EXPECT_EQ(impression[0].name, "ad_revenue_over_0_1");
    EXPECT_EQ(impression[1].name, "ad_impression");
    // "value" is this impression's revenue and not the total, and "ad_format" carries the
    // placement.
    EXPECT_EQ(impression[1].parameters, (nlohmann::json{{"ad_platform", "appLovinMAX"},
                                                        {"ad_source", "AdMob"},
                                                        {"ad_format", "I_After60sec"},
                                                        {"ad_unit_name", "desktop-interstitial"},
                                                        {"currency", "USD"},
                                                        {"value", 0.05}}));
    EXPECT_EQ(impression[2].name, "custom_ad_impression");
    world.SentNames();

    // The total goes from 0.11 to 2.61 and passes 0.2, 0.3, 0.4, 0.5, 1 and 2, one event each, in
    // rising order.
    world.Paid(2.5);  // every floor left, in one impression
    EXPECT_EQ(world.SentNames(),
              (std::vector<std::string>{"ad_revenue_over_0_2", "ad_revenue_over_0_3", "ad_revenue_over_0_4",
                                        "ad_revenue_over_0_5", "ad_revenue_over_1", "ad_revenue_over_2",
                                        "ad_impression", "custom_ad_impression"}));
    // Counts the floors passed: 0.1 from before and the six from this impression.
    EXPECT_EQ(world.Tracker().ActualFloor(), 7);
    const double total = world.Tracker().LifetimeRevenue();

    world.Restart();  // the total stays; the floors are walked again, their events not sent again
    world.Sdk().FinishInitialization();
    EXPECT_EQ(world.Tracker().LifetimeRevenue(), total);
    // Events of the new start are dropped first, so a floor event in the next list could only come
    // from the payment.
    world.SentNames();
    world.Paid(0.01);
    EXPECT_EQ(world.SentNames(), (std::vector<std::string>{"ad_impression", "custom_ad_impression"}));
    EXPECT_EQ(world.Tracker().ActualFloor(), 7);
    EXPECT_EQ(world.Tracker().LifetimeRevenue(), total + 0.01);

    world.World().DeliverRemote(R"({"OrvexSDK_DISABLE_SENDING_IMPRESSION_DATA_IS": "TRUE"})");
    world.Paid(1.0);  // the switch stops the revenue, not the impression events
    EXPECT_EQ(world.Tracker().LifetimeRevenue(), total + 0.01);
    EXPECT_EQ(world.SentNames(), (std::vector<std::string>{"ad_impression", "custom_ad_impression"}));
}

// A negative amount would lower the total, and a NaN or an infinity would stay in it for good,
// since no later addition turns it back into an ordinary number.
TEST(AppLovinProvider, ARevenuePaidThatIsNotAFiniteAmountOfZeroOrMoreCountsAsZero) {
    for (double bad : {-0.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        ProviderWorld world;
        world.Sdk().FinishInitialization();
        world.World().ClearEvents();
        // A valid amount goes first, so the total of 0.2 shows that the bad one neither added to
        // it nor wiped it out.
        world.Paid(0.2);
        world.Paid(bad);
        EXPECT_EQ(world.Tracker().LifetimeRevenue(), 0.2);
        EXPECT_TRUE(log.Has(LogLevel::Warning, {"is not an amount of 0 or more; counted as 0"}));
        const auto events = world.World().Events();
        ASSERT_FALSE(events.empty());
        // The impression is still reported, with 0 in place of the bad amount.
        EXPECT_EQ(events.back().parameters["value"], 0.0);
    }
}

// The total is kept as text, so reading it has to cope with many notations. What is not an amount
// of 0 or more starts the total at 0 with one warning.
TEST(AdImpressionTracker, ReadsTheStoredTotalInAnyNumberStyleAndCountsANonAmountAsZero) {
    struct Case {
        const char* stored;
        double total;
        bool warned;
    };
    // Accepted are outer spaces, thousands separators, a plus sign, an exponent and a leading
    // currency sign. Refused are negatives in all three notations (-3, (2), 0.25-), values that
    // are not finite, 1e400, which is too large for a double, and malformed numbers. One literal
    // is split in two because a hex escape takes in all hex digits that follow it, and the 3 would
    // become part of it.
    const Case cases[] = {
        {"0.11", 0.11, false},     {" 1,234.5 ", 1234.5, false}, {"+0.25", 0.25, false}, {"2.5E-1", 0.25, false},
        {"\xC2\xA4" "3", 3, false}, {"$0.5", 0.5, false},         {"7", 7, false},        {"abc", 0, true},
        {"", 0, true},             {"-3", 0, true},               {"(2)", 0, true},       {"0.25-", 0, true},
        {"NaN", 0, true},          {"Infinity", 0, true},         {"1e400", 0, true},     {"1.2.3", 0, true},
        {"--1", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SdkWorld world;
        // Stored before Initialize(), which reads the total.
        world.Prefs().SetString(AdImpressionTracker::LIFETIME_REVENUE_KEY, c.stored);
        LogCapture log;
        auto& tracker = world.Runtime().CreateGameObject("t").AddComponent<AdImpressionTracker>();
        tracker.Initialize();
        EXPECT_EQ(tracker.LifetimeRevenue(), c.total);
        // Exactly one warning for refused text and none for accepted text, so a reader that
        // guesses right but still complains fails as well.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1u : 0u) << log.All();
    }
    // The sum is not the double nearest to 0.3, so a shorter text would read back as a different
    // total.
    EXPECT_EQ(AdImpressionTracker::NumberText(0.1 + 0.2), "0.30000000000000004");  // round-trips exactly
    // A whole floor is named without decimals, while 0.1 becomes 0_1.
    EXPECT_EQ(AdImpressionTracker::FloorEventName(1.0), "ad_revenue_over_1");
}

}  // namespace
