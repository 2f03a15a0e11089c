/*
 * Plays the shipped content through short JSON scripts and checks that the SDK framework starts,
 * saves values, fetches its remote configuration and reports attribution. A test builds a
 * ShippedGame, puts its hooks into the config and only then calls Play. The onSession hook sees a
 * runtime whose scene is still empty, while afterStep sees the live runtime once a step is done.
 * What the hooks read is copied into locals of the test, because the runtime is gone when Play
 * returns; the returned events give the order of calls over the whole run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "core/Core.h"
#include "core/IDataService.h"
#include "core/ISceneHostService.h"
#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"
#include "engine/ui/Image.h"
#include "fixtures/TempDir.h"
#include "foundation/ABTestManager.h"
#include "platform/AddressOpener.h"
#include "platform/AnalyticsStore.h"
#include "platform/FacebookSdk.h"
#include "platform/NativeFirebaseRemoteConfig.h"
#include "publisher_sdk/AppsFlyerProvider.h"
#include "publisher_sdk/FirebaseRemoteConfig.h"
#include "publisher_sdk/OrvexSDK.h"
#include "tests/platform/NativeTestServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Binary mode keeps newlines as they are, so two files can be compared byte for byte. A file that
// cannot be opened yields an empty string, not an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped game played by a script on a fresh data folder.
struct ShippedGame {
    // One folder serves the whole life of the object, so a restart step inside a script finds what
    // the session before it saved.
    Fixtures::TempDir data{"publisher-framework"};
    Salon::ScenarioConfig config;

    ShippedGame() {
        config.contentDirectory = fs::path(SALON_SOURCE_DIR) / "content";
        config.dataDirectory = data.Path();
    }
    // The trace's events, in order.
    std::vector<json> Play(const json& script) {
        std::string error;
        auto parsed = Salon::ScenarioScript::Parse(script, error);
        EXPECT_TRUE(parsed) << error;
        // The parse failure is already recorded; the empty list lets the caller go on to its own
        // checks without touching a missing script.
        if (!parsed) return {};
        std::ostringstream trace;
        const Salon::ScenarioResult result = Salon::PlayScenario(*parsed, config, trace);
        // EXPECT and not ASSERT, since ASSERT needs a function returning void. The events up to a
        // failed step are therefore still returned for the caller to compare.
        EXPECT_TRUE(result.ok) << result.error;
        std::vector<json> events;
        std::istringstream lines(trace.str());
        // The trace holds one JSON object per line. A malformed line makes json::parse throw,
        // which fails the test.
        for (std::string line; std::getline(lines, line);) events.push_back(json::parse(line));
        return events;
    }
};

TEST(PublisherFramework, IsStartedWithItsConfigurationBeforeTheFirstSceneLoads) {
    ShippedGame game;
    int sessions = 0;
    // Runs once per runtime: at the start and again for the restart step, hence the two sessions
    // expected below.
    game.config.onSession = [&](Engine::Runtime& rt) {
        ++sessions;
        auto* core = rt.GetSystem<Vestra::Core>();
        // ASSERT inside a hook leaves only the hook; the script plays on and the failure stays
        // recorded.
        ASSERT_NE(core, nullptr);
        EXPECT_TRUE(core->Initialized());
        EXPECT_EQ(rt.Scenes().ActiveScene().ObjectCount(), 0u);  // no scene's managers have started yet
        auto* data = core->FindService<Vestra::Data::IDataService>();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->IsContainerInitialized(data->DefaultLocalContainerKey()));
        auto* host = core->FindService<Vestra::ISceneHostService>();
        ASSERT_NE(host, nullptr);
        EXPECT_TRUE(host->IsRunning());
        // The seeded configuration is live: a module's node reads its shipped value.
        EXPECT_EQ(ReadFile(game.data.Path() / Vestra::Config::FILE_NAME),
                  ReadFile(game.config.contentDirectory / Vestra::Config::FILE_NAME));
        EXPECT_EQ(core->GetConfig().GetProperty("localization/defaultLanguage"), json("English"));
    };
    // A value a module saved in one run is there in the next.
    game.config.afterStep = [&](Engine::Runtime& rt, size_t step) {
        auto* data = rt.GetSystem<Vestra::Core>()->FindService<Vestra::Data::IDataService>();
        // "localeLang" is the localization service's own; a key no module uses.
        auto probe = data->GetProperty(data->DefaultLocalContainerKey(), "frameworkTestProbe", "");
        // Step 0 belongs to the first session. Steps 1 and 2 are the restart and the wait after
        // it, and both must read the saved value.
        if (step == 0) {
            EXPECT_EQ(probe.Value(), "");
            probe.SetValue("Polish");
            // The next step ends this session, so the container is saved here explicitly.
            data->Save(data->DefaultLocalContainerKey());
        } else {
            EXPECT_EQ(probe.Value(), "Polish");
        }
    };
    game.Play(json::parse(R"({"steps": [{"wait": 0.2}, {"restart": true}, {"wait": 0.2}]})"));
    EXPECT_EQ(sessions, 2);
}

TEST(PublisherFramework, ALaunchActivatesTheSocialSdkOnceAndTheSplashFixesTheCohort) {
    ShippedGame game;
    std::vector<std::string> seen;
    game.config.afterStep = [&](Engine::Runtime& rt, size_t step) {
        auto* store = rt.GetSystem<Platform::AnalyticsStore>();
        const std::string scene = rt.Scenes().ActiveScene().Name();
        seen.push_back(scene);
        auto* cohort = Tarvo::Tech::ABTestManager::ExistingInstance();
        ASSERT_NE(cohort, nullptr) << "in " << scene;
        EXPECT_EQ(cohort->CurrentCohort(), Tarvo::Tech::ABTestManager::Cohort::T1);  // no stored treatment
        // T1 is reported although nothing was assigned. The two checks together tell this fallback
        // from a cohort that was really set to T1.
        EXPECT_FALSE(cohort->IsCohortAssigned());
        if (step == 0) {
            auto* bar = rt.Find("Loading Bar");
            ASSERT_NE(bar, nullptr);
            // Only 0.2 s have passed, so the check asks for some progress and not for a certain
            // amount.
            EXPECT_GT(bar->GetComponent<Engine::Image>()->FillAmount(), 0.f);
        } else {
            // Exactly one of each: a second activation caused by the change of scene would raise a
            // count to 2.
            EXPECT_EQ(store->Count(Platform::FacebookSdk::SERVICE, Platform::FacebookSdk::ACTIVATE_APP_EVENT), 1u);
            EXPECT_EQ(store->Count(Platform::FacebookSdk::SERVICE, "fb_mobile_activate_app"), 1u);
        }
    };
    game.Play(json::parse(R"({"steps": [{"wait": 0.2}, {"wait": 2}]})"));
    // The first step ends at 0.2 s, still in the splash scene; the second ends at 2.2 s, after the
    // salon has been loaded.
    EXPECT_EQ(seen, (std::vector<std::string>{"Splash", "Salon"}));
}

TEST(PublisherFramework, AScenarioSetsTheRemoteAddressAndAReturnFromTheBackgroundFetchesAgain) {
    NativeTestServer server;
    server.SetConfig(200, R"({"TESTER_GUI_ON": "FALSE"})");
    ShippedGame game;
    int returns = 0;
    // Held outside the hook: a subscription object local to it would be destroyed when the hook
    // returns, long before the background step.
    Engine::Subscription back;
    game.config.onSession = [&](Engine::Runtime&) {
        back = Quillon::HyperCasual::OrvexSDK::BackFromBackgroundEvent.Subscribe([&] { ++returns; });
    };
    std::vector<size_t> fetches;
    game.config.afterStep = [&](Engine::Runtime& rt, size_t step) {
        auto* plugin = rt.GetSystem<Platform::NativeFirebaseRemoteConfig>();
        if (step == 0) {
            // The first fetch goes out over HTTP: give it real time to come back.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // Frames advance game time without waiting for the network, so each one is followed by
            // a short real sleep. After ten real seconds the loop gives up and the checks below
            // report the missing answer.
            while (plugin->CompletedFetches() == 0 && std::chrono::steady_clock::now() < deadline) {
                rt.Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            rt.RunFrames(2);  // the answer's message is delivered
            EXPECT_EQ(Quillon::HyperCasual::FirebaseRemoteConfig::GetValueForKey("TESTER_GUI_ON"), "FALSE");
        }
        fetches.push_back(plugin->CompletedFetches());
    };
    // The server's address is known only at run time, so the script is built from nested lists, in
    // which pairs starting with a string become JSON object members.
    game.Play({{"settings", {{"remoteConfig", {{"address", server.Url("/config")}}}}},
               {"steps", json::parse(R"([{"wait": 1}, {"background": 2}, {"wait": 0.5}])")}});
    EXPECT_EQ(returns, 1);
    // One fetch is complete after the wait, a second after the return from the background, and the
    // last wait adds none.
    EXPECT_EQ(fetches, (std::vector<size_t>{1, 2, 2}));
    EXPECT_EQ(server.ConfigRequests(), 1);  // the second is within the minimum fetch interval
}

TEST(PublisherFramework, AttributionStartsWithTheSdkAndAPushTokenThatComesLaterReachesIt) {
    ShippedGame game;
    game.config.afterStep = [&](Engine::Runtime& rt, size_t) {
        auto* provider = Quillon::HyperCasual::OrvexSDK::Instance()->GetAppsFlyerProvider();
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->GetGameObject().Name(), "AppsFlyerProvider");
        // Headless, nothing is ever launched.
        EXPECT_EQ(rt.GetSystem<Platform::AddressOpener>()->GetMode(), Platform::AddressOpener::Mode::Record);
    };
    const auto events = game.Play(json::parse(R"({"settings": {"messaging": {"token": "later", "delaySeconds": 1}},
                                                  "steps": [{"wait": 2}]})"));
    std::vector<std::string> seen;
    // Both kinds of event go into one list, so their order relative to each other is checked too.
    // The token is due after 1 s and the script runs for 2 s.
    for (const json& e : events) {
        const std::string name = e.value("event", "");
        if (name == "push_token_received") seen.push_back(name);
        if (name == "attribution_call") seen.push_back(e.value("method", ""));
    }
    // Both wait for the consent a fresh game asks for at start: mediation starts on the privacy-policy
    // answer, handing over its name and taking the attribution device id, and attribution on the
    // analytics answer that follows it.
    EXPECT_EQ(seen, (std::vector<std::string>{"setAdditionalData", "getDeviceId", "setConsent", "initSDK", "startSDK",
                                              "push_token_received", "updateServerUninstallToken"}));
}

TEST(PublisherFramework, TheConsentAnswerDecidesWhatAttributionSharesAndLearns) {
    struct Case {
        const char* answer;
        bool shared;
        const char* adSource;  // the preference after 12 s; "" = none
    };
    // "denied": the player backs out of the privacy popup, so the analytics consent is never decided.
    const Case cases[] = {{"granted", true, "net"}, {"denied", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A new game for each case, so that a consent stored by the first cannot answer for the
        // second.
        ShippedGame game;
        size_t appsflyerEvents = 0;
        // The placeholder differs from both expected values. If the hook never ran, the "denied"
        // case would otherwise pass on an empty string.
        std::string adSource = "(not read)";
        game.config.afterStep = [&](Engine::Runtime& rt, size_t) {
            appsflyerEvents = rt.GetSystem<Platform::AnalyticsStore>()->Count("appsflyer");
            adSource = rt.GetSystem<Engine::StorageService>()->GetPreferences().GetString("OrvexSDK_ad_source");
        };
        const auto events = game.Play({{"settings",
                                        {{"consent", {{"answer", c.answer}}},
                                         {"attribution", {{"conversion", "nonOrganic"}, {"mediaSource", "net"}}}}},
                                       {"steps", json::parse(R"([{"wait": 12}])")}});
        // Granted needs at least one event for the service, denied needs exactly none.
        EXPECT_EQ(appsflyerEvents > 0, c.shared);
        EXPECT_EQ(adSource, c.adSource);
        // Undecided, attribution never starts: no conversion request leaves and nothing waits for one.
        size_t started = 0, timeouts = 0;
        for (const json& e : events) {
            // Each comparison yields a bool that adds 0 or 1, so these lines count the matching
            // events.
            started += e.value("event", "") == "attribution_call" && e.value("method", "") == "startSDK";
            timeouts += e.value("event", "") == "attribution_timeout";
        }
        EXPECT_EQ(started, c.shared ? 1u : 0u);
        EXPECT_EQ(timeouts, 0u);
    }
}

}  // namespace
