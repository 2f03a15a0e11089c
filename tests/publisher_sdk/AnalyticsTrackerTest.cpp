/*
 * Checks which events the analytics tracker sends for ad displays, fills, failures and devices
 * that are not tablets. An SdkWorld supplies the runtime, the preferences, the platform bridge and
 * the record of sent events, and its Restart begins a new run on the same preferences. Failure
 * events depend on an HTTP probe that takes several frames, so a small local server offers pages
 * that succeed, fail or stall. Those tests step the world until the probe is over before they look
 * at the events.
 */
#include "fixtures/Httplib.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "publisher_sdk/AnalyticsTracker.h"
#include "publisher_sdk/OrvexSDK.h"
#include "tests/publisher_sdk/OrvexSDKTestWorld.h"

using Quillon::HyperCasual::AdType;
using Quillon::HyperCasual::AnalyticsTracker;
using Quillon::HyperCasual::DisplayMetrics;
using Quillon::HyperCasual::OrvexSDK;
using SdkTest::SdkWorld;

namespace {

// The connectivity probe's page on 127.0.0.1: /ok answers 200, /down 503, /slow holds until the end.
class ProbeServer {
public:
    ProbeServer() {
        m_Server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        m_Server.Get("/down", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        m_Server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_Mutex);
            // The predicate guards against spurious wake-ups, and the five-second limit keeps a
            // handler from blocking forever.
            m_Released.wait_for(lock, std::chrono::seconds(5), [this] { return m_Done; });
            res.set_content("late", "text/plain");
        });
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        // The port is bound before this blocking call, so Url works as soon as the constructor has
        // waited for the server to run.
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ProbeServer() {
        {
            // The flag changes under the mutex: otherwise a handler that has just tested it, but
            // is not yet waiting, would miss the notification.
            std::lock_guard lock(m_Mutex);
            m_Done = true;
        }
        m_Released.notify_all();
        // Stopping comes after the release, since a stalled /slow request would hold up the join
        // for the rest of its five seconds.
        m_Server.stop();
        m_Thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }

private:
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Released;
    bool m_Done = false;
};

class AnalyticsTrackerTest : public ::testing::Test {
protected:
    // Looked up on each call because a restart or a destroyed object makes an earlier reference
    // invalid. It needs a running SDK, as nothing here tests for null.
    AnalyticsTracker& Tracker() { return *OrvexSDK::Instance()->GetAnalyticsTracker(); }
    bool HasEvent(const std::string& name) {
        for (auto& n : world.EventNames())
            if (n == name) return true;
        return false;
    }

    SdkWorld world;
};

}  // namespace

TEST_F(AnalyticsTrackerTest, DisplaysSendTheirEventsAndMilestonesOnTheSavedCount) {
    // Four displays bring the saved count to 4, so the rewarded one below is the fifth and reaches
    // the milestone.
    for (int i = 0; i < 4; ++i) Tracker().TrackDisplay(AdType::interstitial, "I_After60sec");
    world.ClearEvents();
    Tracker().TrackDisplay(AdType::rewarded, "RV_Upgrade_CASHIER");
    auto events = world.Events();
    // The order matters: the general event, the extra one for rewarded videos, then the milestone.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "ad");
    EXPECT_EQ(events[0].parameters, (nlohmann::json{{"ad_type", "rewarded"}, {"ad_location", "RV_Upgrade_CASHIER"}}));
    EXPECT_EQ(events[1].name, "ad_video");
    EXPECT_EQ(events[1].parameters, (nlohmann::json{{"ad_location", "RV_Upgrade_CASHIER"}}));
    EXPECT_EQ(events[2].name, "ads_5");
    EXPECT_EQ(world.Prefs().GetInt(AnalyticsTracker::DISPLAYED_ADS_COUNT_KEY), 5);

    world.ClearEvents();
    Tracker().TrackDisplay(AdType::interstitial, "I_After60sec");
    // The sixth display sends a single event, as an interstitial has no video event and 6 is not a
    // milestone.
    EXPECT_EQ(world.EventNames(), (std::vector<std::string>{"ad"}));
    EXPECT_EQ(world.Events()[0].parameters["ad_type"], "interstitial");

    // The count lives across runs: the tenth display of the installation is a milestone.
    world.Restart();
    // The count stood at 6 before the restart, so these four displays make it 7, 8, 9 and 10.
    for (int i = 0; i < 4; ++i) Tracker().TrackDisplay(AdType::interstitial, "I_After60sec");
    EXPECT_EQ(world.EventNames().back(), "ads_10");
}

TEST_F(AnalyticsTrackerTest, BannersChangeNeitherTheCountNorAnyEvent) {
    Tracker().TrackDisplay(AdType::banner, "");
    Tracker().TrackFill(AdType::banner);
    Tracker().TrackAdFail(AdType::banner, "");
    // Failure events are sent in a later frame, so a few frames must pass before an empty list
    // means anything.
    world.Runtime().RunFrames(2);
    EXPECT_TRUE(world.Events().empty());
    // Not even a zero is stored: the key stays absent.
    EXPECT_FALSE(world.Prefs().HasKey(AnalyticsTracker::DISPLAYED_ADS_COUNT_KEY));
}

TEST_F(AnalyticsTrackerTest, FillSendsTheAdType) {
    Tracker().TrackFill(AdType::rewarded);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].name, "ad_fill");
    EXPECT_EQ(world.Events()[0].parameters, (nlohmann::json{{"ad_type", "rewarded"}}));
}

TEST_F(AnalyticsTrackerTest, FailuresAreSentOnlyWhenTheProbeReachesItsPage) {
    ProbeServer server;
    struct Case {
        std::string address;
        bool sent;
    };
    const std::vector<Case> cases = {
        {server.Url("/ok"), true},
        {server.Url("/down"), false},         // an HTTP error status
        {"http://127.0.0.1:1/", false},       // nothing listens there
        {server.Url("/slow"), false},         // a time-out counts as offline
        {"", false},                          // no address: connectivity unknown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // A new capture for each case, so that the warning count below belongs to that case alone.
        Fixtures::LogCapture log;
        world.ClearEvents();
        // Half a second is far below the five-second hold of /slow, so that page ends in a
        // time-out.
        Tracker().SetProbe(c.address, 0.5);
        OrvexSDK::TrackNoRewardedVideo("Shop_Money");
        EXPECT_TRUE(world.Events().empty());  // never in the same frame
        ASSERT_TRUE(world.StepUntil([&] { return Tracker().PendingProbes() == 0; }));
        // One more frame, so that an event handed over by the probe just finished has arrived
        // before the check.
        world.Runtime().Step();
        EXPECT_EQ(HasEvent("ad_fail"), c.sent);
        if (c.sent) {
            EXPECT_EQ(world.Events()[0].parameters,
                      (nlohmann::json{{"ad_type", "rewarded"}, {"ad_location", "Shop_Money"}}));
        } else {
            // A failure that is not sent leaves exactly one warning, whatever the reason.
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
        }
    }
}

TEST_F(AnalyticsTrackerTest, TheProbeAddressComesFromTheLocalConfiguration) {
    ProbeServer server;
    world.Content().Write(SdkWorld::kConfigPath, SdkWorld::Plist({{"connectivity_probe_url", server.Url("/ok")}}));
    // The configuration is read when the SDK starts, so the file has to be written before this
    // restart.
    world.Restart();
    EXPECT_EQ(Tracker().ProbeAddress(), server.Url("/ok"));
    Tracker().TrackAdFail(AdType::interstitial, "I_After60sec");
    ASSERT_TRUE(world.StepUntil([&] { return HasEvent("ad_fail"); }));
}

TEST_F(AnalyticsTrackerTest, DestroyingTheTrackerDuringAProbeIsSafe) {
    ProbeServer server;
    Tracker().SetProbe(server.Url("/slow"), 2);
    Tracker().TrackAdFail(AdType::rewarded, "Shop_Skin");
    // These frames let the probe get under way, so the tracker is destroyed while the request is
    // still waiting for /slow.
    world.Runtime().RunFrames(2);
    world.Runtime().Destroy(Tracker().GetGameObject());
    world.Runtime().RunFrames(2);
    // The probe's outcome must not be reported once its tracker is gone.
    EXPECT_FALSE(HasEvent("ad_fail"));
}

TEST(AnalyticsTrackerTablet, SevenInchesOrMoreIsATabletAndBadDensitiesAreNot) {
    struct Case {
        DisplayMetrics metrics;
        bool tablet;
    };
    // 6.9 and 7.0 inch diagonals at 100 dpi: 414x552 and 420x560 pixels.
    const std::vector<Case> cases = {
        {{414, 552, 100, 100}, false}, {{420, 560, 100, 100}, true}, {{1080, 2400, 400, 400}, false},
        {{1600, 2560, 240, 240}, true}, {{1600, 2560, 0, 240}, false}, {{1600, 2560, 240, 0}, false},
        {{1600, 2560, -1, -1}, false},  {{0, 0, 100, 100}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalyticsTracker::IsTablet(c.metrics), c.tablet)
            << c.metrics.widthPixels << "x" << c.metrics.heightPixels << " @" << c.metrics.xdpi << "/" << c.metrics.ydpi;
}

TEST_F(AnalyticsTrackerTest, NoTabletIsSentOncePerInstallationAndWhenMetricsAreMissing) {
    Tracker().TrackNoTablet();  // no metrics from the platform: not a tablet
    Tracker().TrackNoTablet();
    EXPECT_EQ(world.EventNames(), (std::vector<std::string>{"no_tablet"}));
    world.ClearEvents();
    // The guard lives in the preferences, so it outlasts the restart and the next call sends
    // nothing.
    world.Restart();
    Tracker().TrackNoTablet();
    EXPECT_EQ(world.EventNames(), (std::vector<std::string>{}));
}

TEST_F(AnalyticsTrackerTest, ATabletSendsNothing) {
    // The platform answers with one text: width, height, xdpi and ydpi, separated by spaces. This
    // one describes a diagonal of about 12.6 inches.
    world.Bridge().RegisterStatic(AnalyticsTracker::DISPLAY_CLASS, AnalyticsTracker::DISPLAY_METRICS_METHOD,
                                  [](const Engine::PlatformArgs&) { return std::string("1600 2560 240 240"); });
    EXPECT_TRUE(AnalyticsTracker::_IsTablet());
    Tracker().TrackNoTablet();
    EXPECT_TRUE(world.Events().empty());
    // Registering the same method again replaces the earlier answer, and _IsTablet asks anew each
    // time. Zero densities make the same screen count as no tablet.
    world.Bridge().RegisterStatic(AnalyticsTracker::DISPLAY_CLASS, AnalyticsTracker::DISPLAY_METRICS_METHOD,
                                  [](const Engine::PlatformArgs&) { return std::string("1600 2560 0 0"); });
    EXPECT_FALSE(AnalyticsTracker::_IsTablet());
    world.Bridge().RegisterStatic(AnalyticsTracker::DISPLAY_CLASS, AnalyticsTracker::DISPLAY_METRICS_METHOD,
                                  [](const Engine::PlatformArgs&) { return std::string("garbage"); });
    // Text that cannot be read as metrics means no tablet, not an error.
    EXPECT_FALSE(AnalyticsTracker::_IsTablet());
}
