/*
 * Drives the simulated advert network through its whole cycle: start, load, wait out the latency,
 * show, then close or hide. The world turns every callback it listens to into a line of text, so a
 * test can compare the order and the number of events in one go. Time moves only when a test runs
 * frames, and the callbacks of a show arrive in those frames, not inside the call. The journal
 * gives a second view of the same events, which the tests use for delays, ignored calls and
 * revenue. Random choices come from the runtime's seed, so a run can be repeated exactly.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "platform/AdvertDisplay.h"
#include "platform/MediationSdk.h"
#include "platform/SimulatedAdNetwork.h"

namespace {

using Platform::AdNetworkSettings;
using Platform::AdvertDisplay;
using Platform::MediationSdk;
using Platform::SimulatedAdNetwork;
using Kind = AdvertDisplay::Kind;

// These ids are written out again in the expected lines below, such as "unit-i", so change both
// together.
constexpr const char* kInterstitial = "unit-i";
constexpr const char* kRewarded = "unit-r";
constexpr const char* kBanner = "unit-b";

// A runtime with the advert display, a journal and the network; every callback is heard as a line.
struct NetworkWorld {
    explicit NetworkWorld(AdNetworkSettings settings = Quick(), uint64_t seed = 7)
        : runtime(std::make_unique<Engine::Runtime>(Engine::RuntimeConfig{.seed = seed})),
          display(runtime->AddSystem<AdvertDisplay>(*runtime)),
          journal(runtime->AddSystem<Engine::EventJournal>(*runtime)),
          network(runtime->AddSystem<SimulatedAdNetwork>(*runtime, std::move(settings))) {
        // The returned callback copies the event name, since it outlives this constructor. A
        // revenue above zero is recorded from any event heard this way, not just from a payment. A
        // test that expects a single entry therefore also proves that loading, showing and hiding
        // carry no revenue.
        auto hear = [this](std::string what) {
            return [this, what](const std::string& unit, const MediationSdk::AdInfo& info) {
                heard.push_back(what + " " + unit);
                if (info.revenue > 0) revenues.push_back(info.revenue);
            };
        };
        // The line ends in the error code, as in "interstitial load failed unit-i -5".
        auto hearError = [this](std::string what) {
            return [this, what](const std::string& unit, const MediationSdk::ErrorInfo& e) {
                heard.push_back(what + " " + unit + " " + std::to_string(e.code));
            };
        };
        for (auto [name, callbacks] : {std::pair{"interstitial", &network.Interstitial}, {"rewarded", &network.Rewarded}}) {
            const std::string n = name;
            links.push_back(callbacks->OnAdLoaded.Subscribe(hear(n + " loaded")));
            links.push_back(callbacks->OnAdLoadFailed.Subscribe(hearError(n + " load failed")));
            // This event passes the error and the advert together, so neither helper above fits
            // its signature.
            links.push_back(callbacks->OnAdDisplayFailed.Subscribe(
                [this, n](const std::string& unit, const MediationSdk::ErrorInfo& e, const MediationSdk::AdInfo&) {
                    heard.push_back(n + " display failed " + unit + " " + std::to_string(e.code));
                }));
            links.push_back(callbacks->OnAdDisplayed.Subscribe(hear(n + " displayed")));
            links.push_back(callbacks->OnAdClicked.Subscribe(hear(n + " clicked")));
            links.push_back(callbacks->OnAdHidden.Subscribe(hear(n + " hidden")));
            links.push_back(callbacks->OnAdRevenuePaid.Subscribe(hear(n + " paid")));
        }
        // Only rewarded adverts have this event, so it stays outside the shared loop.
        links.push_back(network.Rewarded.OnAdReceivedReward.Subscribe(
            [this](const std::string& unit, const MediationSdk::Reward&, const MediationSdk::AdInfo&) {
                heard.push_back("rewarded reward " + unit);
            }));
        links.push_back(network.Banner.OnAdLoaded.Subscribe(hear("banner loaded")));
        links.push_back(network.Banner.OnAdRevenuePaid.Subscribe(hear("banner paid")));
        links.push_back(network.Banner.OnAdClicked.Subscribe(hear("banner clicked")));
        links.push_back(network.OnSdkInitialized.Subscribe([this] { heard.push_back("initialized"); }));
    }

    // Fills every load after exactly one second; initialises in half a second.
    static AdNetworkSettings Quick() {
        AdNetworkSettings s;
        s.initSeconds = 0.5;
        s.fillRate = 1;
        s.loadSecondsMin = s.loadSecondsMax = 1;
        return s;
    }

    // Turns seconds into whole frames at 60 a second: 1.1 gives 66 and 0.05 gives 3. The added
    // half rounds to the nearest frame; without it, a product just below a whole number would lose
    // one.
    void Seconds(double seconds) { runtime->RunFrames(static_cast<int64_t>(seconds * 60 + 0.5)); }
    void Initialize() {
        // The 0.6 s outlasts the 0.5 s start of Quick. Settings with a slower start would leave
        // the network unready here. The "initialized" line is dropped so that tests begin with an
        // empty list.
        network.InitializeSdk();
        Seconds(0.6);
        heard.clear();
    }
    // Empties the list as it returns it, so each check covers only what happened since the one
    // before.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    }
    std::vector<nlohmann::json> Trace(const char* event) const {
        // Entries are read through a const lookup, which nlohmann::json defines only for keys that
        // exist, so each journal entry needs an "event".
        std::vector<nlohmann::json> out;
        for (const auto& e : journal.Entries())
            if (e["event"] == event) out.push_back(e);
        return out;
    }

    // Keep this first: the three references below are bound, in this order, to systems the runtime
    // owns. The subscriptions stay last so that they are destroyed first, while the lists their
    // callbacks write to and the network still exist.
    std::unique_ptr<Engine::Runtime> runtime;
    AdvertDisplay& display;
    Engine::EventJournal& journal;
    SimulatedAdNetwork& network;
    std::vector<std::string> heard;
    std::vector<double> revenues;
    std::vector<Engine::Subscription> links;
};

TEST(SimulatedAdNetwork, InitialisesAfterItsLatencyAndFailsLoadsBeforeThat) {
    NetworkWorld world;
    // Called before the start on purpose; it ends in a failure with code -5 rather than waiting
    // for the network to be ready.
    world.network.LoadInterstitial(kInterstitial);
    world.network.InitializeSdk();
    world.network.InitializeSdk();  // a second start adds nothing
    // 0.4 s is short of the 0.5 s start, and the further 0.2 s passes it.
    world.Seconds(0.4);
    EXPECT_FALSE(world.network.IsInitialized());
    world.Seconds(0.2);
    EXPECT_TRUE(world.network.IsInitialized());
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"interstitial load failed unit-i -5", "initialized"}));
}

TEST(SimulatedAdNetwork, FillsAtItsRateAfterALatencyInItsRangeAndIgnoresASecondLoadOfAUnit) {
    struct Case {
        double fill;
        double low, high;  // load latency range
        int filledLow, filledHigh;
    };
    // The last two numbers bound the fills in 200 loads. A rate of 0.3 should give about 60, so 45
    // to 75 is allowed, and 0.9 about 180, so 165 to 195. Rates of 1 and 0 leave no room: all 200
    // or none. The fixed seed makes the count the same on each run, but a change in how random
    // numbers are drawn can shift it.
    const Case cases[] = {{1, 1, 1, 200, 200}, {0, 2, 2, 0, 0}, {0.3, 1, 3, 45, 75}, {0.9, 0, 0.5, 165, 195}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        AdNetworkSettings settings = NetworkWorld::Quick();
        settings.fillRate = c.fill;
        settings.loadSecondsMin = c.low;
        settings.loadSecondsMax = c.high;
        NetworkWorld world(settings);
        world.Initialize();
        int filled = 0;
        for (int i = 0; i < 200; ++i) {
            world.network.LoadRewardedAd(kRewarded);
            world.network.LoadRewardedAd(kRewarded);  // one load per unit at a time
            // The longest possible latency plus three frames, so the load has ended either way:
            // 3.05 s for the range 1 to 3.
            world.Seconds(c.high + 0.05);
            const auto heard = world.Take();
            // Two load calls, one answer. It has to stop the test on failure, because the next
            // line reads the first entry.
            ASSERT_EQ(heard.size(), 1u);
            if (heard[0] == "rewarded loaded unit-r") {
                ++filled;
                EXPECT_TRUE(world.network.IsRewardedAdReady(kRewarded));
                // Shows and hides the advert to use it up, so the next pass starts a new load. The
                // lines this causes are thrown away, or they would spoil the next pass's count of
                // one.
                world.network.ShowRewardedAd(kRewarded, "p");
                world.display.Hide(Kind::Rewarded);
                world.Seconds(0.05);
                world.Take();
            } else {
                EXPECT_EQ(heard[0], "rewarded load failed unit-r 204");
            }
        }
        EXPECT_GE(filled, c.filledLow);
        EXPECT_LE(filled, c.filledHigh);
        int ignored = 0;
        // Adds one for each ignored call. Every pass makes exactly one, the second load, hence
        // 200.
        for (const auto& line : world.Trace("ad_network_request")) ignored += line["call"] == "load_ignored";
        EXPECT_EQ(ignored, 200);
        // Delays are journaled for other purposes too, so only those for a load are held to the
        // range, both ends included.
        for (const auto& delay : world.Trace("ad_network_delay"))
            if (delay["for"] == "load") {
                EXPECT_GE(delay["seconds"].get<double>(), c.low);
                EXPECT_LE(delay["seconds"].get<double>(), c.high);
            }
    }
}

TEST(SimulatedAdNetwork, AnInterstitialShowsUntilTheViewerClosesItAndPaysOneImpression) {
    NetworkWorld world;
    world.Initialize();
    world.network.LoadInterstitial(kInterstitial);
    // Loading takes exactly one second: not ready at 0.9 s, ready at 1.1 s.
    world.Seconds(0.9);
    EXPECT_FALSE(world.network.IsInterstitialReady(kInterstitial));
    world.Seconds(0.2);
    ASSERT_TRUE(world.network.IsInterstitialReady(kInterstitial));
    world.Take();
    world.network.ShowInterstitial(kInterstitial, "I_After60sec");
    ASSERT_TRUE(world.display.FullScreenAdvert());
    // A copy, so the checks do not depend on what the display holds later.
    const AdvertDisplay::Advert advert = *world.display.FullScreenAdvert();
    EXPECT_EQ(advert.kind, Kind::Interstitial);
    EXPECT_EQ(advert.unitId, kInterstitial);
    EXPECT_EQ(advert.placement, "I_After60sec");
    EXPECT_FALSE(advert.network.empty());
    EXPECT_EQ(advert.creative.substr(0, 3), "cr-");
    EXPECT_EQ(advert.closableAfter, 5);
    EXPECT_TRUE(world.Take().empty());  // callbacks come from the frame, never from inside the call
    world.Seconds(1);
    // One second in, a click is accepted but closing is not, as the close control needs 5 seconds.
    // After another 4.1 s, at 5.1 s, the close goes through.
    EXPECT_TRUE(world.display.PressClick(Kind::Interstitial));
    EXPECT_FALSE(world.display.PressClose());
    world.network.ShowInterstitial(kInterstitial, "again");  // nothing loaded while it shows
    world.Seconds(4.1);
    EXPECT_TRUE(world.display.PressClose());
    world.Seconds(0.05);
    // The second show fails with -24 and leaves the advert that is up alone, so "hidden" comes
    // last and only once. The impression is paid when the advert is displayed, before the click
    // and long before the close.
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"interstitial displayed unit-i", "interstitial paid unit-i",
                                                      "interstitial clicked unit-i",
                                                      "interstitial display failed unit-i -24",
                                                      "interstitial hidden unit-i"}));
    ASSERT_EQ(world.revenues.size(), 1u);
    EXPECT_GE(world.revenues[0], 0.005);  // eCPM 10 +- 50%, per impression
    EXPECT_LE(world.revenues[0], 0.015);
    auto callbacks = world.Trace("ad_network_callback");
    ASSERT_FALSE(callbacks.empty());
    // Guards the loop: without it, a journal with no payment line would pass unchecked.
    bool paidLine = false;
    for (const auto& c : callbacks)
        if (c["callback"] == "interstitial_revenue_paid") {
            paidLine = true;
            EXPECT_EQ(c["revenue"].get<double>(), world.revenues[0]);
            EXPECT_EQ(c["placement"], "I_After60sec");
        }
    EXPECT_TRUE(paidLine);
}

TEST(SimulatedAdNetwork, ARewardedVideoEarnsItsRewardOnlyOnceWatchedToItsClosableTime) {
    struct Case {
        const char* what;
        double watchSeconds;
        bool viewerCloses;  // else the advert goes before its close control shows
        std::vector<std::string> heard;
    };
    // The reward is tied to the 15 seconds after which the advert can be closed. Closing at
    // exactly 15 s, which is 900 frames, must already count, so an error of one frame fails the
    // second row. An advert gone at 10 s still pays its impression but gives no reward.
    const Case cases[] = {
        {"watched and closed", 16, true,
         {"rewarded displayed unit-r", "rewarded paid unit-r", "rewarded reward unit-r", "rewarded hidden unit-r"}},
        {"closed the frame the close shows", 15, true,
         {"rewarded displayed unit-r", "rewarded paid unit-r", "rewarded reward unit-r", "rewarded hidden unit-r"}},
        {"gone early", 10, false, {"rewarded displayed unit-r", "rewarded paid unit-r", "rewarded hidden unit-r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkWorld world;
        world.Initialize();
        world.network.LoadRewardedAd(kRewarded);
        world.Seconds(1.1);
        world.Take();
        world.network.ShowRewardedAd(kRewarded, "RV_Upgrade_Chair");
        world.Seconds(c.watchSeconds);
        if (c.viewerCloses) {
            EXPECT_TRUE(world.display.PressClose());
        } else {
            // Takes the advert away without the viewer's close control, which would still refuse
            // at this point.
            world.display.Hide(Kind::Rewarded);
        }
        world.Seconds(0.05);
        EXPECT_EQ(world.Take(), c.heard);
    }
}

TEST(SimulatedAdNetwork, AFailedDisplayUsesTheAdvertUpAndShowsNothing) {
    AdNetworkSettings settings = NetworkWorld::Quick();
    // Set for this one unit, and before the world is built, because the network receives its
    // settings when it is constructed.
    settings.units[kInterstitial].displayFailureRate = 1;
    NetworkWorld world(settings);
    world.Initialize();
    world.network.LoadInterstitial(kInterstitial);
    world.Seconds(1.1);
    world.Take();
    world.network.ShowInterstitial(kInterstitial, "I_After60sec");
    EXPECT_FALSE(world.display.FullScreenAdvert());
    world.Seconds(0.05);
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"interstitial display failed unit-i -4205"}));
    // The failed show has used the advert up: it is no longer ready, and showing again would need
    // a new load.
    EXPECT_FALSE(world.network.IsInterstitialReady(kInterstitial));
    EXPECT_TRUE(world.revenues.empty());
}

TEST(SimulatedAdNetwork, PaysLessWithoutConsentOrWithDoNotSell) {
    struct Case {
        bool consent, doNotSell;
        double revenue;
    };
    // The full price is 0.02. Lacking consent or having do-not-sell set halves it to 0.01, and the
    // two together do not halve it again to 0.005.
    const Case cases[] = {{true, false, 0.02}, {false, false, 0.01}, {true, true, 0.01}, {false, true, 0.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.consent << c.doNotSell);
        AdNetworkSettings settings = NetworkWorld::Quick();
        // Equal bounds take the chance out of the price, so the exact amount can be checked.
        settings.units[kRewarded].revenueMin = settings.units[kRewarded].revenueMax = 0.02;
        NetworkWorld world(settings);
        world.network.SetHasUserConsent(c.consent);
        world.network.SetDoNotSell(c.doNotSell);
        EXPECT_EQ(world.network.HasUserConsent(), c.consent);
        EXPECT_EQ(world.network.DoNotSell(), c.doNotSell);
        world.Initialize();
        world.network.LoadRewardedAd(kRewarded);
        world.Seconds(1.1);
        world.network.ShowRewardedAd(kRewarded, "p");
        world.Seconds(0.05);
        ASSERT_EQ(world.revenues.size(), 1u);
        EXPECT_DOUBLE_EQ(world.revenues[0], c.revenue);
    }
}

TEST(SimulatedAdNetwork, TheBannerShowsOnceLoadedPaysAtEveryRefreshAndHides) {
    AdNetworkSettings settings = NetworkWorld::Quick();
    settings.bannerRefreshSeconds = 10;
    NetworkWorld world(settings);
    world.Initialize();
    world.network.ShowBanner(kBanner);  // not created: ignored
    world.network.CreateBanner(kBanner, MediationSdk::BannerPosition::BottomCenter);
    // Asked for before the load has finished. The wish is remembered, and the banner appears by
    // itself once it is loaded.
    world.network.ShowBanner(kBanner);
    EXPECT_FALSE(world.display.BannerShown());
    world.Seconds(1.1);
    ASSERT_TRUE(world.display.BannerShown());
    EXPECT_EQ(world.display.BannerAdvert()->unitId, kBanner);
    EXPECT_TRUE(world.display.PressClick(Kind::Banner));
    // The banner has been up since about 1 s, so with a refresh every 10 s this wait covers one
    // refresh, which gives the second payment.
    world.Seconds(10);
    world.network.HideBanner(kBanner);
    EXPECT_FALSE(world.display.BannerShown());
    world.Seconds(30);  // no refresh while hidden
    // The 30 hidden seconds would have held about three more refreshes; just two payments show
    // that hiding stops them.
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"banner loaded unit-b", "banner paid unit-b",
                                                      "banner clicked unit-b", "banner paid unit-b"}));
    // The banner was only hidden, so it comes back at once, with no new load.
    world.network.ShowBanner(kBanner);
    EXPECT_TRUE(world.display.BannerShown());
}

// Every request, delay and callback as the journal has it, for a fixed series of calls.
std::vector<nlohmann::json> ScriptedTrace(uint64_t seed) {
    // Uses the default latencies and a fill rate of one half instead of Quick, so that much of the
    // trace depends on random draws and the seed can show in it.
    AdNetworkSettings settings;
    settings.fillRate = 0.5;
    NetworkWorld world(settings, seed);
    world.network.SetHasUserConsent(true);
    world.network.InitializeSdk();
    world.Seconds(1.5);
    for (int i = 0; i < 20; ++i) {
        world.network.LoadInterstitial(kInterstitial);
        world.network.LoadRewardedAd(kRewarded);
        world.Seconds(3.5);
        if (world.network.IsInterstitialReady(kInterstitial)) {
            world.network.ShowInterstitial(kInterstitial, "I_After60sec");
            world.Seconds(5);
            // The result is not checked, as the script only has to make the same calls in the same
            // order each time.
            world.display.PressClose();
        }
        world.Seconds(0.1);
    }
    // Returned by value, because the journal is destroyed together with the world at this point.
    return world.journal.Entries();
}

TEST(SimulatedAdNetwork, TheSameSeedGivesTheSameTraceLines) {
    const auto first = ScriptedTrace(11);
    // Whole entries are compared, so nothing that differs between runs, such as the time of day,
    // may go into them.
    EXPECT_EQ(first, ScriptedTrace(11));
    // A different seed must change the trace; otherwise the match above could come from a trace
    // that ignores the seed.
    EXPECT_NE(first, ScriptedTrace(12));
    // Makes sure the comparison was not between two nearly empty traces.
    EXPECT_GT(first.size(), 100u);
}

}  // namespace
