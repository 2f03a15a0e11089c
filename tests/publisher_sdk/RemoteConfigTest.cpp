/*
 * Tests FirebaseRemoteConfig against a scripted native plug-in, on a runtime that has a platform
 * bridge and no SDK object. Calls go out through the bridge and land in the plug-in's list;
 * answers come back as messages sent to the object by name, delivered on the next step. A success
 * message makes the object pull the value list from the plug-in, so a test sets that list before
 * it sends the message. The fixture counts the four events the class raises.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"
#include "publisher_sdk/FirebaseRemoteConfig.h"
#include "publisher_sdk/RemoteConfigKeys.h"

using Quillon::HyperCasual::FirebaseRemoteConfig;
namespace Keys = Quillon::HyperCasual::RemoteConfigKeys;

namespace {

// A scripted plug-in: records its calls and answers getRemoteConfigs with `list`.
struct ScriptedPlugin {
    std::vector<std::string> calls;
    std::string list = "[]";
    // Makes initialize throw before it is recorded, so such a call leaves no trace in `calls`.
    bool throwOnInitialize = false;
};

struct EventCounts {
    int initialized = 0, fetched = 0, forceFetched = 0, failed = 0;
};

class RemoteConfigTest : public testing::Test {
protected:
    void SetUp() override {
        m_Runtime = std::make_unique<Engine::Runtime>();
        m_Bridge = &m_Runtime->AddSystem<Engine::PlatformBridge>(*m_Runtime);
        // The events are reached through static functions, so the test can subscribe before a
        // config object exists.
        m_Subs.push_back(FirebaseRemoteConfig::FirebaseRemoteConfigInitializedSuccessfulEvent().Subscribe(
            [this] { ++m_Counts.initialized; }));
        m_Subs.push_back(
            FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent().Subscribe([this] { ++m_Counts.fetched; }));
        m_Subs.push_back(FirebaseRemoteConfig::FirebaseRemoteConfigForceFetchedSuccessfulEvent().Subscribe(
            [this] { ++m_Counts.forceFetched; }));
        m_Subs.push_back(
            FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent().Subscribe([this] { ++m_Counts.failed; }));
    }
    void TearDown() override {
        // Subscriptions are dropped before the runtime, so nothing raised during its shutdown
        // reaches the counters. One test also calls TearDown and SetUp by hand, so both must work
        // when repeated.
        m_Subs.clear();
        m_Runtime.reset();
    }

    void InstallPlugin() {
        // The handlers share ownership of the script. A test can change m_Plugin->list after
        // installing and the next call sees it, and the script stays alive as long as a handler
        // does.
        auto plugin = m_Plugin;
        m_Bridge->RegisterInstanceClass(FirebaseRemoteConfig::NATIVE_CLASS, [plugin](const Engine::PlatformArgs&) {
            Engine::PlatformInstance instance;
            instance
                .Method("initialize",
                        [plugin](const Engine::PlatformArgs& args) {
                            if (plugin->throwOnInitialize) throw std::runtime_error("plug-in crashed");
                            plugin->calls.push_back("initialize " + args.at(0));
                            return std::string();
                        })
                .Method("fetch",
                        [plugin](const Engine::PlatformArgs&) {
                            plugin->calls.push_back("fetch");
                            return std::string();
                        })
                .Method("getRemoteConfigs", [plugin](const Engine::PlatformArgs&) { return plugin->list; });
            return instance;
        });
    }
    FirebaseRemoteConfig& CreateObject() {
        // The name matters: Answer addresses its messages to OBJECT_NAME, so an object under
        // another name would not get them.
        return m_Runtime->CreateGameObject(FirebaseRemoteConfig::OBJECT_NAME).AddComponent<FirebaseRemoteConfig>();
    }
    // Sends a message as the plug-in does and delivers it.
    void Answer(const std::string& method, const std::string& argument = {}) {
        m_Runtime->SendMessageToObject(FirebaseRemoteConfig::OBJECT_NAME, method, argument);
        m_Runtime->Step();
    }
    void FetchWith(const std::string& list) {
        // The list has to be in place first, because handling the message is what reads it.
        m_Plugin->list = list;
        Answer("OnFetchSucceeded");
    }

    std::unique_ptr<Engine::Runtime> m_Runtime;
    Engine::PlatformBridge* m_Bridge = nullptr;
    std::shared_ptr<ScriptedPlugin> m_Plugin = std::make_shared<ScriptedPlugin>();
    // Not reset by SetUp, so a test that restarts the fixture itself keeps the old counts.
    EventCounts m_Counts;
    std::vector<Engine::Subscription> m_Subs;
};

TEST_F(RemoteConfigTest, ValuesReadAsEmptyBeforeTheObjectExistsAndBeforeAFetch) {
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::TESTER_GUI_ON), "");
    FirebaseRemoteConfig::Initialize();  // no instance yet: only the flag
    EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigInitialized());
    InstallPlugin();
    CreateObject();
    // Creating the object after Initialize does not produce values. They stay empty until a fetch
    // has been answered.
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::TESTER_GUI_ON), "");
    EXPECT_FALSE(FirebaseRemoteConfig::FirebaseConfigReady());
    EXPECT_FALSE(FirebaseRemoteConfig::FirebaseConfigFetched());
}

TEST_F(RemoteConfigTest, InitializeAndFetchCallThePluginAndItsAnswersRaiseTheEvents) {
    InstallPlugin();
    CreateObject();
    FirebaseRemoteConfig::Initialize();
    FirebaseRemoteConfig::TestMode();
    FirebaseRemoteConfig::FetchFirebaseRemoteConfig();
    // TestMode initialises again with "0" where the normal call passes "3600". Both go to the same
    // plug-in instance, which the instance count below confirms.
    EXPECT_EQ(m_Plugin->calls, (std::vector<std::string>{"initialize 3600", "initialize 0", "fetch"}));
    EXPECT_EQ(m_Bridge->InstanceCount(), 1u);  // one plug-in instance for the object's life

    Answer("OnInitializeSucceeded");
    Answer("ConfigInitialized", "ok");
    // Two different messages report a finished initialisation, and both raise the same event, so
    // the count is 2.
    EXPECT_EQ(m_Counts.initialized, 2);

    // One value is a JSON string and one a number. Both are stored as text: the string without its
    // quotes, 12.5 as "12.5".
    FetchWith(R"([{"key": "TESTER_GUI_ON", "value": "TRUE"}, {"key": "BannerRefreshTime", "value": 12.5}])");
    EXPECT_EQ(m_Counts.fetched, 1);
    EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigReady());
    EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigFetched());
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::TESTER_GUI_ON), "TRUE");  // no quotes kept
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::BANNER_REFRESH_TIME), "12.5");

    m_Plugin->list = R"([{"key": "XpigBannerInterval", "value": "3"}])";
    // The forced variant reads the list in the same way but raises its own event.
    Answer("OnForceFetchSucceeded");
    EXPECT_EQ(m_Counts.forceFetched, 1);
    // A successful read replaces the whole map: a key it lacks reads as empty.
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::TESTER_GUI_ON), "");
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::XPIG_BANNER_INTERVAL), "3");
}

TEST_F(RemoteConfigTest, ABadListKeepsTheOldValuesAndRaisesFetchFailed) {
    InstallPlugin();
    CreateObject();
    FirebaseRemoteConfig::Initialize();
    // Sets a known good value, "4", which must survive the bad lists below.
    FetchWith(R"([{"key": "XpigInterstitialInterval", "value": "4"}])");
    ASSERT_EQ(m_Counts.fetched, 1);

    // The null key case starts with a valid entry that sets the interval to "9". The value must
    // still be "4" afterwards, so a list is checked as a whole before it replaces the map. The
    // repeated key case likewise must store neither "1" nor "2".
    const struct {
        const char* what;
        const char* list;
    } cases[] = {
        {"null list", "null"},
        {"not JSON", "[{\"key\": "},
        {"not a list", R"({"key": "a", "value": "b"})"},
        {"null key", R"([{"key": "XpigInterstitialInterval", "value": "9"}, {"key": null, "value": "1"}])"},
        {"missing key", R"([{"value": "1"}])"},
        {"entry not an object", R"(["XpigInterstitialInterval"])"},
        {"repeated key", R"([{"key": "XpigRewardedInterval", "value": "1"}, {"key": "XpigRewardedInterval", "value": "2"}])"},
    };
    int failures = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FetchWith(c.list);
        // Each bad list adds one failure, and the success count stays at the 1 from the first
        // fetch.
        EXPECT_EQ(m_Counts.failed, ++failures);
        EXPECT_EQ(m_Counts.fetched, 1);
        EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::XPIG_INTERSTITIAL_INTERVAL), "4");
        EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::XPIG_REWARDED_INTERVAL), "");
        // Ready stays true because the values from the earlier good fetch are still usable.
        EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigReady());
    }
}

TEST_F(RemoteConfigTest, FailureMessagesSetOnlyFetchedAndKeepTheValues) {
    for (const char* message : {"OnInitializeFailed", "ConfigLoadFailed", "OnFetchFailed"}) {
        SCOPED_TRACE(message);
        // The fetched flag stays set once a failure has been handled, so without a fresh run the
        // second and third messages would pass without doing anything.
        TearDown();  // each message in a run of its own
        SetUp();
        InstallPlugin();
        CreateObject();
        FirebaseRemoteConfig::Initialize();
        // A local counter is used because m_Counts carries over between the rounds.
        int failed = 0;
        auto sub = FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent().Subscribe([&] { ++failed; });
        Answer(message, "network down");
        EXPECT_EQ(failed, 1);
        // Fetched means that an attempt has ended, even in failure. Ready is the one that says
        // values were received, so code that needs values must check Ready.
        EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigFetched());
        EXPECT_FALSE(FirebaseRemoteConfig::FirebaseConfigReady());
    }
}

TEST_F(RemoteConfigTest, JsonReceiverReplacesTheMapOrKeepsItOnBadText) {
    // No plug-in is installed: this message carries the values itself, so nothing has to be read
    // back over the bridge.
    CreateObject();
    // Numbers and booleans are turned into text, 2 into "2" and true into "true" in lower case.
    Answer("ConfigJsonReceiver", R"({"TESTER_GUI_ON": "TRUE", "XpigBannerInterval": 2, "Flag": true})");
    EXPECT_EQ(m_Counts.fetched, 1);
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::TESTER_GUI_ON), "TRUE");
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::XPIG_BANNER_INTERVAL), "2");
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("Flag"), "true");

    Answer("ConfigJsonReceiver", "");  // success without a change
    EXPECT_EQ(m_Counts.fetched, 2);
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::TESTER_GUI_ON), "TRUE");

    // Covers text that is cut off, a root that is no object, and a repeated key. Each one is
    // refused whole and leaves the stored values alone.
    for (const char* bad : {"{\"TESTER_GUI_ON\": ", "[1, 2]", R"({"A": "1", "A": "2"})"}) {
        SCOPED_TRACE(bad);
        Answer("ConfigJsonReceiver", bad);
        EXPECT_EQ(m_Counts.fetched, 2);
        EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::TESTER_GUI_ON), "TRUE");
    }
    // One failure for each bad text. The empty message earlier counted as a success, so it is not
    // among them.
    EXPECT_EQ(m_Counts.failed, 3);
}

TEST_F(RemoteConfigTest, BridgeErrorsDuringInitialiseAreLoggedNotThrown) {
    CreateObject();
    EXPECT_NO_THROW(FirebaseRemoteConfig::Initialize());  // no stand-in class at all
    EXPECT_EQ(m_Bridge->InstanceCount(), 0u);
    // Fetching after a failed initialisation has no plug-in instance to call and must return
    // quietly.
    EXPECT_NO_THROW(FirebaseRemoteConfig::FetchFirebaseRemoteConfig());

    InstallPlugin();
    m_Plugin->throwOnInitialize = true;
    EXPECT_NO_THROW(FirebaseRemoteConfig::Initialize());
    // The flag was already set by the first call, which found no plug-in class either. It records
    // that initialisation was requested, not that the plug-in accepted it.
    EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigInitialized());
}

TEST_F(RemoteConfigTest, HmsOnlyDevicesNeverReachThePlugin) {
    // The bridge passes plain text, so the yes answer is the string "true".
    m_Bridge->RegisterStatic(FirebaseRemoteConfig::ANDROID_UTILS_CLASS, "isHmsOnly",
                             [](const Engine::PlatformArgs&) { return std::string("true"); });
    InstallPlugin();
    CreateObject();
    FirebaseRemoteConfig::Initialize();
    FirebaseRemoteConfig::FetchFirebaseRemoteConfig();
    EXPECT_TRUE(m_Plugin->calls.empty());
    // The check comes before the plug-in is created, so not even an unused instance is left
    // behind.
    EXPECT_EQ(m_Bridge->InstanceCount(), 0u);
}

TEST_F(RemoteConfigTest, DestroyingTheObjectReleasesThePluginAndClearsTheInstance) {
    InstallPlugin();
    FirebaseRemoteConfig& config = CreateObject();
    FirebaseRemoteConfig::Initialize();
    ASSERT_EQ(m_Bridge->InstanceCount(), 1u);
    m_Runtime->Destroy(config.GetGameObject());
    // Destruction is checked after a step. `config` refers to the destroyed component from here on
    // and must not be used, which is why the checks go through static calls.
    m_Runtime->Step();
    EXPECT_EQ(m_Bridge->InstanceCount(), 0u);
    EXPECT_EQ(FirebaseRemoteConfig::Instance(), nullptr);
    // The static getter must cope with the missing instance and return empty text, as it does
    // before the object is created.
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(Keys::TESTER_GUI_ON), "");
}

}  // namespace
