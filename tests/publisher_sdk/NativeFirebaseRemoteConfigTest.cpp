/*
 * Exercises remote configuration from the SDK's FirebaseRemoteConfig through
 * NativeFirebaseRemoteConfig to a test server and back as events. Values come from a new answer if
 * there is one, else from the answer saved in the data folder, else from the defaults in the
 * content folder. A fetch that falls back still reports "fetched", so the tests tell the sources
 * apart by the values. Start builds the runtime and must come before a fetch, and files a run
 * should find are written before its Start.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"
#include "platform/NativeFirebaseRemoteConfig.h"
#include "publisher_sdk/FirebaseRemoteConfig.h"
#include "tests/platform/NativeTestServer.h"

using Platform::NativeFirebaseRemoteConfig;
using Quillon::HyperCasual::FirebaseRemoteConfig;

namespace {

// mkdtemp replaces the X's in the buffer it is given, hence the writable string that is then read
// back as the path. On failure the path is empty, which SetUp checks for.
std::filesystem::path MakeTempDir(const char* name) {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / (std::string(name) + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// The SDK's remote-configuration object on the desktop stand-in, with a data and a content folder
// that survive restarts.
class NativeFirebaseRemoteConfigTest : public testing::Test {
protected:
    void SetUp() override {
        m_Data = MakeTempDir("rc-data");
        m_Content = MakeTempDir("rc-content");
        ASSERT_FALSE(m_Data.empty() || m_Content.empty());
    }
    void TearDown() override {
        // The runtime goes first, so nothing is using the folders when they are removed. The
        // error_code overloads keep a failed removal from throwing during teardown.
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(m_Data, ec);
        std::filesystem::remove_all(m_Content, ec);
    }

    // Starts (or restarts) the runtime and initialises the SDK object without a minimum fetch interval.
    void Start(Platform::RemoteConfigSettings settings) {
        // Without this, the assignment below would build the new runtime while the old one still
        // had the same two folders in use.
        Stop();
        m_Runtime = std::make_unique<Engine::Runtime>(
            Engine::RuntimeConfig{.dataDirectory = m_Data, .contentDirectory = m_Content});
        m_Runtime->AddSystem<Engine::PlatformBridge>(*m_Runtime);
        m_StandIn = &m_Runtime->AddSystem<NativeFirebaseRemoteConfig>(*m_Runtime, settings);
        m_Runtime->CreateGameObject(FirebaseRemoteConfig::OBJECT_NAME).AddComponent<FirebaseRemoteConfig>();
        // The three subscriptions come before TestMode, so the "initialized" event is caught too;
        // the first test expects it as the only entry after Start.
        m_Subs.push_back(FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent().Subscribe([this] {
            m_Events.push_back("fetched");
        }));
        m_Subs.push_back(
            FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent().Subscribe([this] { m_Events.push_back("failed"); }));
        m_Subs.push_back(FirebaseRemoteConfig::FirebaseRemoteConfigInitializedSuccessfulEvent().Subscribe([this] {
            m_Events.push_back("initialized");
        }));
        FirebaseRemoteConfig::TestMode();
        m_Runtime->Step();
    }
    void Stop() {
        // Handlers are dropped before the runtime, so nothing raised during its shutdown is
        // recorded as an outcome.
        m_Subs.clear();
        m_Runtime.reset();
        m_Events.clear();
    }
    Platform::RemoteConfigSettings Online(double timeout = 5) {
        return {.address = m_Server.Url("/config"), .timeoutSeconds = timeout};
    }

    // One fetch, stepped until the SDK object has heard the outcome; the event it raised.
    std::string Fetch() {
        // m_Events already holds "initialized" and earlier outcomes, so the wait is for the list
        // to grow, not for it to be non-empty. If nothing arrives the result is empty, which
        // matches none of the event names.
        const size_t before = m_Events.size();
        FirebaseRemoteConfig::FetchFirebaseRemoteConfig();
        EXPECT_TRUE(StepUntil(*m_Runtime, [&] { return m_Events.size() > before; })) << "no fetch outcome";
        return m_Events.size() > before ? m_Events.back() : "";
    }
    std::string Value(const char* key) { return FirebaseRemoteConfig::GetValueForKey(key); }
    void WriteDefaults(const std::string& json) {
        // An output stream does not create missing directories, so the folder has to be there
        // before the file is opened.
        std::filesystem::create_directories(m_Content / "RemoteConfig");
        std::ofstream(m_Content / NativeFirebaseRemoteConfig::DEFAULTS_FILE) << json;
    }

    NativeTestServer m_Server;
    std::filesystem::path m_Data, m_Content;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    // Points into m_Runtime, so it is valid only between a Start and the following Stop.
    NativeFirebaseRemoteConfig* m_StandIn = nullptr;
    std::vector<std::string> m_Events;
    std::vector<Engine::Subscription> m_Subs;
};

TEST_F(NativeFirebaseRemoteConfigTest, ARemoteAnswerBecomesTheValuesAndIsSaved) {
    // The number 15 is served unquoted on purpose: values are read back as text, so it must come
    // out as "15".
    m_Server.SetConfig(200, R"({"TESTER_GUI_ON": "TRUE", "BannerRefreshTime": 15, "XpigInterstitialInterval": "3"})");
    Start(Online());
    EXPECT_EQ(m_Events, std::vector<std::string>{"initialized"});
    EXPECT_EQ(Fetch(), "fetched");
    EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigReady());
    EXPECT_EQ(Value("TESTER_GUI_ON"), "TRUE");
    EXPECT_EQ(Value("BannerRefreshTime"), "15");
    EXPECT_EQ(Value("XpigInterstitialInterval"), "3");
    EXPECT_TRUE(std::filesystem::exists(m_Data / NativeFirebaseRemoteConfig::SAVED_FILE));

    // The next answer replaces every value.
    m_Server.SetConfig(200, R"({"XpigRewardedInterval": "2"})");
    EXPECT_EQ(Fetch(), "fetched");
    // A key absent from the latest answer reads as an empty string; its earlier value is not kept.
    EXPECT_EQ(Value("TESTER_GUI_ON"), "");
    EXPECT_EQ(Value("XpigRewardedInterval"), "2");
}

TEST_F(NativeFirebaseRemoteConfigTest, FailedFetchesKeepTheLastGoodValues) {
    m_Server.SetConfig(200, R"({"XpigInterstitialInterval": "4"})");
    // The short limit of 0.3 s is for the "time-out" case, which has to wait it out in full.
    Start(Online(0.3));
    ASSERT_EQ(Fetch(), "fetched");

    const struct {
        const char* what;
        int status;
        const char* body;
        bool hold;
    } cases[] = {
        {"server error", 500, R"({"XpigInterstitialInterval": "9"})", false},
        {"malformed answer", 200, R"({"XpigInterstitialInterval": )", false},
        {"not an object", 200, R"(["XpigInterstitialInterval"])", false},
        {"time-out", 200, R"({"XpigInterstitialInterval": "9"})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_Server.SetConfig(c.status, c.body);
        m_Server.SetHold(c.hold);
        EXPECT_EQ(Fetch(), "fetched");  // the device's cached values stay usable
        m_Server.SetHold(false);
        // The answers to be refused that do carry a value say 9, so reading 4 shows that nothing
        // of them was taken over.
        EXPECT_EQ(Value("XpigInterstitialInterval"), "4");
    }
    // The good fetch and the four bad ones: a failed transfer counts as completed too.
    EXPECT_EQ(m_StandIn->CompletedFetches(), 5u);
}

TEST_F(NativeFirebaseRemoteConfigTest, OfflineFallsBackOnTheSavedAnswerThenOnTheContentDefaults) {
    // The defaults hold a key that the server's answer lacks, which makes it visible below whether
    // the two sources are mixed.
    WriteDefaults(R"({"BannerRefreshTime": "20", "XpigBannerInterval": "0"})");
    m_Server.SetConfig(200, R"({"BannerRefreshTime": "7"})");
    Start(Online());
    ASSERT_EQ(Fetch(), "fetched");

    Start({});  // a restart with no remote service: the saved answer
    EXPECT_EQ(Fetch(), "fetched");
    EXPECT_EQ(Value("BannerRefreshTime"), "7");
    // The saved answer stands alone: the "0" from the defaults does not fill the gap.
    EXPECT_EQ(Value("XpigBannerInterval"), "");

    std::filesystem::remove(m_Data / NativeFirebaseRemoteConfig::SAVED_FILE);
    Start({});  // nothing saved: the content defaults
    EXPECT_EQ(Fetch(), "fetched");
    EXPECT_EQ(Value("BannerRefreshTime"), "20");
    EXPECT_EQ(Value("XpigBannerInterval"), "0");

    // A damaged saved answer is passed over for the defaults.
    std::ofstream(m_Data / NativeFirebaseRemoteConfig::SAVED_FILE) << "{broken";
    // This time there is an address, but no usable answer comes from it. With the saved file
    // unreadable as well, the value is again the 20 of the defaults and not the 7 fetched earlier.
    Start({.address = m_Server.Url("/missing")});
    EXPECT_EQ(Fetch(), "fetched");
    EXPECT_EQ(Value("BannerRefreshTime"), "20");
}

TEST_F(NativeFirebaseRemoteConfigTest, NothingToFallBackOnRaisesFetchFailed) {
    Start({});
    EXPECT_EQ(Fetch(), "failed");
    // The two flags differ: an attempt has finished, yet there are no values to use.
    EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigFetched());
    EXPECT_FALSE(FirebaseRemoteConfig::FirebaseConfigReady());
    EXPECT_EQ(Value("BannerRefreshTime"), "");
}

TEST_F(NativeFirebaseRemoteConfigTest, TheMinimumFetchIntervalInEngineTimeServesTheLastAnswerWithoutARequest) {
    m_Server.SetConfig(200, R"({"TESTER_GUI_ON": "TRUE"})");
    Start(Online());
    // Replaces the mode without an interval that Start chose. The step after it settles any event
    // this raises, which Fetch could otherwise take for its own outcome.
    FirebaseRemoteConfig::Initialize();  // 3600 s between requests
    m_Runtime->Step();
    EXPECT_EQ(Fetch(), "fetched");
    m_Server.SetConfig(200, R"({"TESTER_GUI_ON": "FALSE"})");
    // Reported like any other success although no request is sent: the server would now say
    // "FALSE", but its count stays at 1 and the value stays "TRUE".
    EXPECT_EQ(Fetch(), "fetched");
    EXPECT_EQ(m_Server.ConfigRequests(), 1);
    EXPECT_EQ(Value("TESTER_GUI_ON"), "TRUE");

    // The interval runs on the engine's clock, so a headless hour is an hour.
    m_Runtime->RunSeconds(3600);
    EXPECT_EQ(Fetch(), "fetched");
    EXPECT_EQ(m_Server.ConfigRequests(), 2);
    EXPECT_EQ(Value("TESTER_GUI_ON"), "FALSE");
}

TEST_F(NativeFirebaseRemoteConfigTest, ShuttingDownDuringAFetchIsClean) {
    m_Server.SetConfig(200, "{}");
    // Holding the answer back keeps the transfer open, so Stop is sure to meet it halfway.
    m_Server.SetHold(true);
    Start(Online());
    FirebaseRemoteConfig::FetchFirebaseRemoteConfig();
    Stop();  // cancels the transfer; no message is left to a dead runtime
    // Released only after Stop; any earlier and the fetch might finish, leaving nothing to cancel.
    m_Server.SetHold(false);
}

}  // namespace
