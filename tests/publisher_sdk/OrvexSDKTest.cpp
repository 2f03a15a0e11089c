/*
 * Checks the OrvexSDK static facade from outside: starting and destroying its single object,
 * looking up parameters in layers, guarding calls whose mechanism or service is absent, and
 * forwarding the rest. A typical test builds an SdkWorld, which writes a local property list and
 * starts a runtime, then calls the facade and looks at return values, events or a fake's journal.
 * Fakes placed in the object tree or the service registry stand for the receivers. Work that is
 * deferred needs a step of the runtime before its effect can be checked.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/NativeFirebaseRemoteConfig.h"
#include "publisher_sdk/AnalyticsTracker.h"
#include "publisher_sdk/DeviceRegionMechanism.h"
#include "core/IConsentService.h"
#include "publisher_sdk/IFirebaseCrashlyticsService.h"
#include "publisher_sdk/OrvexSDK.h"
#include "tests/publisher_sdk/OrvexSDKTestWorld.h"

using Quillon::HyperCasual::OrvexSDK;
using SdkTest::SdkWorld;

namespace {

// Plays the interstitial and the banner side in one component, so both write to one journal and a
// test can check the order of calls across the two interfaces.
struct Mechanisms : Engine::Component,
                    Quillon::HyperCasual::IInterstitialMechanism,
                    Quillon::HyperCasual::IBannerMechanism {
    bool ready = false;
    std::vector<std::string> journal;
    bool IsInterstitialReady(const std::string&) override { return ready; }
    // Recorded whatever `ready` says, so a test can see that a show request was forwarded even
    // when no ad was ready.
    void ShowInterstitial(const std::string& p) override { journal.push_back("show " + p); }
    void ShowBanner() override { journal.push_back("banner"); }
    void HideBanner(bool userAction) override { journal.push_back(userAction ? "hide user" : "hide"); }
    void FullscreenAdShowed() override { journal.push_back("fullscreen"); }
};

// Answers inside the call itself, so a test can read the result on the next line without stepping
// a frame. An empty `error` gives a normal answer, other text gives that error.
struct FakeConsent : Vestra::CoreService, Vestra::Privacy::IConsentService {
    using ConsentType = Vestra::Privacy::ConsentType;
    using ConsentStatus = Vestra::Privacy::ConsentStatus;
    using ConsentViewResult = Vestra::Privacy::ConsentViewResult;
    std::string error;
    // Stays -1 until the first request, which tells "not asked" apart from a request that was
    // made.
    int32_t askedFor = -1;
    void AskForConsentAsync(ConsentType types, ResultCallback done) override {
        askedFor = static_cast<int32_t>(types);
        done(error.empty() ? ConsentViewResult::FromStates({}) : ConsentViewResult::FromError(error));
    }
    void OpenConsentManagementAsync(ResultCallback done) override { done(ConsentViewResult::FromError("none")); }
    ConsentStatus GetConsentStatus(ConsentType) override { return ConsentStatus::Unknown; }
    void SetConsentStatus(ConsentType, ConsentStatus) override {}
};

// Writes one line per call, in order, and the text shows which SetCustomKey overload ran: an int 3
// gives "level=3", a bool gives "=true" or "=false".
struct FakeCrashlytics : Vestra::CoreService, Quillon::HyperCasual::IFirebaseCrashlyticsService {
    std::vector<std::string> calls;
    void SetCustomKey(const std::string& k, const std::string& v) override { calls.push_back(k + "=" + v); }
    void SetCustomKey(const std::string& k, int v) override { calls.push_back(k + "=" + std::to_string(v)); }
    void SetCustomKey(const std::string& k, float) override { calls.push_back(k + "=float"); }
    void SetCustomKey(const std::string& k, bool v) override { calls.push_back(k + (v ? "=true" : "=false")); }
    void LogMessage(const std::string& m) override { calls.push_back("log " + m); }
    void SetUserId(const std::string& id) override { calls.push_back("user " + id); }
    void LogException(const std::exception& e) override { calls.push_back(std::string("exception ") + e.what()); }
    void SetCrashlyticsCollectionEnabled(bool on) override { calls.push_back(on ? "collect on" : "collect off"); }
};

}  // namespace

TEST(OrvexSDKStart, CreatesOnePersistentObjectWithItsChildrenAndReadsTheConfiguration) {
    SdkWorld world(SdkWorld::Plist({{"appId", "com.example.app"}}));
    OrvexSDK::StartOrvexSDK();
    OrvexSDK* sdk = OrvexSDK::Instance();
    ASSERT_NE(sdk, nullptr);
    // A second start must be harmless: it keeps the existing object instead of making another.
    OrvexSDK::StartOrvexSDK();
    EXPECT_EQ(OrvexSDK::Instance(), sdk);
    EXPECT_EQ(sdk->GetGameObject().Name(), "OrvexSDK");
    EXPECT_NE(sdk->GetAnalyticsTracker(), nullptr);
    EXPECT_NE(sdk->GetDeviceRegionMechanism(), nullptr);
    EXPECT_EQ(OrvexSDK::GetAppId(), "com.example.app");
    // The test has stepped no frame, and starting alone does not complete the initialisation.
    EXPECT_FALSE(OrvexSDK::InitializationComplete());
}

TEST(OrvexSDKStart, SecretsFromTheConfigurationAreNeverLoggedInFull) {
    // Capturing begins before the world exists, so lines logged while the configuration is read
    // are caught too.
    Fixtures::LogCapture log;
    SdkWorld world(SdkWorld::Plist({{"AppLovin_id", "SDKKEY-1234567890-abcd"}, {"AppsFlyer_devKey", "DEVKEY-0987654321-wxyz"}}));
    ASSERT_NE(OrvexSDK::Instance(), nullptr);
    // The last four characters of both values may appear in the log, while their leading parts
    // must not.
    EXPECT_TRUE(log.Has(Engine::LogLevel::Info, {"abcd", "wxyz"}));
    EXPECT_FALSE(log.Has(Engine::LogLevel::Info, {"SDKKEY"}));
    EXPECT_FALSE(log.Has(Engine::LogLevel::Info, {"DEVKEY"}));
}

TEST(OrvexSDKStart, FirstSessionOnlyOnTheFirstStartOfTheInstallation) {
    SdkWorld world;
    ASSERT_TRUE(OrvexSDK::Instance()->IsFirstSession());
    // The default passed here is 1, so reading 0 proves that the key was really written during the
    // first start.
    EXPECT_EQ(world.Prefs().GetInt(OrvexSDK::FIRST_SESSION_KEY, 1), 0);
    // Restart keeps the data folder, so the stored 0 is still there and the second start no longer
    // counts as the first session.
    world.Restart();
    EXPECT_FALSE(OrvexSDK::Instance()->IsFirstSession());
}

TEST(OrvexSDKStart, WithoutARunningRuntimeNothingStarts) {
    // No SdkWorld is built here on purpose. Without a runtime there is nothing to hold the object,
    // so the facade must answer with null, false and empty text.
    OrvexSDK::StartOrvexSDK();
    EXPECT_EQ(OrvexSDK::Instance(), nullptr);
    EXPECT_FALSE(OrvexSDK::IsInterstitialReady("I_After60sec"));
    EXPECT_EQ(OrvexSDK::GetParameter("appId"), "");
}

TEST(OrvexSDKParameters, RemoteWinsThenLocalThenTheCallersDefault) {
    SdkWorld world(SdkWorld::Plist({{"both", "local"}, {"localOnly", "L"}, {"emptyLocal", ""}}));
    world.DeliverRemote(R"({"both": "remote", "remoteOnly": "R", "emptyRemote": ""})");
    EXPECT_EQ(OrvexSDK::GetParameter("both"), "remote");
    EXPECT_EQ(OrvexSDK::GetParameter("remoteOnly"), "R");
    EXPECT_EQ(OrvexSDK::GetParameter("localOnly"), "L");
    EXPECT_EQ(OrvexSDK::GetParameter("missing"), "");
    EXPECT_EQ(OrvexSDK::GetParameter("missing", "fallback"), "fallback");
    // Empty text counts as absent when a value is chosen: "emptyRemote" exists with "" and the
    // caller still gets "fallback". The same holds for the local layer on the next line.
    EXPECT_EQ(OrvexSDK::GetParameter("emptyRemote", "fallback"), "fallback");
    EXPECT_EQ(OrvexSDK::GetParameter("emptyLocal", "fallback"), "fallback");
    // The single-layer getters do not fall through: "both" reads "local" although a remote value
    // exists, and "localOnly" is empty on the remote side.
    EXPECT_EQ(OrvexSDK::GetLocalParameter("both"), "local");
    EXPECT_EQ(OrvexSDK::GetRemoteParameter("localOnly"), "");

    // A later read without the key falls back on the local value.
    world.DeliverRemote(R"({"remoteOnly": "R2"})");
    EXPECT_EQ(OrvexSDK::GetParameter("both"), "local");
}

TEST(OrvexSDKParameters, NumbersThatDoNotParseTakeTheirDefault) {
    SdkWorld world(SdkWorld::Plist({{"wait", "2.5"}, {"bad", "six"}, {"count", "4"}, {"half", "4x"}}));
    Fixtures::LogCapture log;
    // The layer is picked before the text is parsed. "oops" hides the local "4", and a failed
    // parse goes to the caller's default instead of trying the local value.
    world.DeliverRemote(R"({"count": "oops"})");
    EXPECT_DOUBLE_EQ(OrvexSDK::GetParameterAsDouble("wait", 6), 2.5);
    EXPECT_DOUBLE_EQ(OrvexSDK::GetParameterAsDouble("bad", 6), 6);
    EXPECT_DOUBLE_EQ(OrvexSDK::GetParameterAsDouble("missing", 6), 6);
    EXPECT_EQ(OrvexSDK::GetParameterAsInt("count", -1), -1);  // the remote text wins, and is bad
    // The whole text has to be a number: "4x" is rejected, not read as 4.
    EXPECT_EQ(OrvexSDK::GetParameterAsInt("half", -1), -1);
    // The warning carries both the key and the rejected text, so a bad entry can be found from the
    // log.
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"bad", "six"}));
}

TEST(OrvexSDKConfiguration, ReadsEveryValueKindAsText) {
    const std::string text = R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
  <key>s</key><string>TRUE</string>
  <key>i</key><integer>42</integer>
  <key>r</key><real>1.5</real>
  <key>t</key><true/>
  <key>f</key><false/>
</dict></plist>)";
    // The parser is called directly, with no world and no running SDK.
    auto map = OrvexSDK::ParsePropertyList(text, "test.xml");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->at("s"), "TRUE");
    EXPECT_EQ(map->at("i"), "42");
    EXPECT_EQ(map->at("r"), "1.5");
    // Boolean elements become "True" and "False" with a capital, while string text such as "TRUE"
    // is kept as written. Code that compares these values as text depends on the exact spelling.
    EXPECT_EQ(map->at("t"), "True");
    EXPECT_EQ(map->at("f"), "False");
}

TEST(OrvexSDKConfiguration, BadPropertyListsCountAsMissingWithAWarningNamingTheFile) {
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    // `why` is a fragment the warning must contain. It separates text that is no XML from
    // well-formed XML whose root holds no dictionary.
    const std::vector<Case> cases = {
        {"malformed XML", "<plist><dict><key>appId</key><string>x</dict>", "not valid XML"},
        {"root is an array", "<plist><array><string>x</string></array></plist>", "no dictionary"},
        {"root is a string", "<plist><string>appId</string></plist>", "no dictionary"},
        {"empty plist", "<plist></plist>", "no dictionary"},
        {"not XML at all", "appId = 1", "not valid XML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixtures::LogCapture log;
        // The text becomes the content of the configuration file. None of the cases is empty text,
        // because SdkWorld would then write no file and the case would test something else.
        SdkWorld world(c.text);
        ASSERT_NE(OrvexSDK::Instance(), nullptr);
        // A bad file leaves no configuration at all, not an empty one, and the SDK object still
        // starts. Lookups then behave as if the key were absent.
        EXPECT_FALSE(OrvexSDK::Instance()->GetConfiguration().has_value());
        EXPECT_EQ(OrvexSDK::GetLocalParameter("appId"), "");
        EXPECT_EQ(OrvexSDK::GetParameter("appId", "d"), "d");
        EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"Android/AndroidConfiguration", c.why}));
    }
}

TEST(OrvexSDKConfiguration, AMissingFileIsWarnedAndReadsEmpty) {
    Fixtures::LogCapture log;
    // Empty text makes SdkWorld skip the file, so this covers a file that is not there, not one
    // without content.
    SdkWorld world("");
    EXPECT_EQ(OrvexSDK::GetAppId(), "");
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"Android/AndroidConfiguration", "missing"}));
}

TEST(OrvexSDKConfiguration, TheShippedConfigurationParses) {
    auto map = OrvexSDK::ParsePropertyList(
        [] {
            // Reads the real file from the source tree, so the sources must be present when the
            // test runs. A stream that failed to open gives empty text, which cannot satisfy the
            // checks below.
            std::ifstream in(std::string(SALON_SOURCE_DIR) + "/content/resources/Android/AndroidConfiguration.xml");
            return std::string(std::istreambuf_iterator<char>(in), {});
        }(),
        "AndroidConfiguration.xml");
    ASSERT_TRUE(map);
    // Checks just that the keys are present. Their values are free to change.
    for (const char* key : {"appId", "Facebook_appId", "AppsFlyer_appId", "AppsFlyer_devKey", "AppLovin_id",
                            "applovin_video_id", "applovin_interstitial_id", "applovin_banner_id"})
        EXPECT_TRUE(map->contains(key)) << key;
}

TEST(OrvexSDKGuards, WithoutMechanismsQueriesAreFalseAndShowsFailOneFrameLater) {
    SdkWorld world;
    int interstitialFails = 0, videoFails = 0;
    auto a = OrvexSDK::InterstitialFailEvent.Subscribe([&] { ++interstitialFails; });
    auto b = OrvexSDK::VideoFailEvent.Subscribe([&] { ++videoFails; });
    EXPECT_FALSE(OrvexSDK::IsInterstitialReady("I_After60sec"));
    EXPECT_FALSE(OrvexSDK::IsRewardedReady("RV_Upgrade_CASHIER"));
    EXPECT_FALSE(OrvexSDK::IsRewardedShowed());
    // Without a mechanism these three calls do nothing. In particular they raise no fail event,
    // since the counts below end at exactly one for each show call.
    OrvexSDK::ShowBanner();
    OrvexSDK::HideBanner();
    OrvexSDK::StartCachingInterstitial();
    OrvexSDK::ShowInterstitial("I_After60sec");
    OrvexSDK::ShowRewarded("RV_Upgrade_CASHIER");
    EXPECT_EQ(interstitialFails, 0);  // never synchronously
    EXPECT_EQ(videoFails, 0);
    // The fail events are deferred to the next frame, so a caller that subscribes or changes state
    // right after the show call is still in time.
    world.Runtime().Step();
    EXPECT_EQ(interstitialFails, 1);
    EXPECT_EQ(videoFails, 1);
    // Three more frames must leave the counts at 1, which shows that each failure is reported once
    // and not on every frame.
    world.Runtime().RunFrames(3);
    EXPECT_EQ(interstitialFails, 1);
    EXPECT_EQ(videoFails, 1);
}

TEST(OrvexSDKGuards, ShowInterstitialTellsTheBannerOnlyWhenReady) {
    SdkWorld world;
    OrvexSDK* sdk = OrvexSDK::Instance();
    // One component fills both slots below. It sits on its own child object, so it can be
    // destroyed later without taking the SDK with it.
    auto& mech = world.Runtime().CreateGameObject("Mechanisms", &sdk->GetGameObject()).AddComponent<Mechanisms>();
    sdk->SetInterstitialMechanism(mech);
    sdk->SetBannerMechanism(mech);
    // Not ready yet: the request still reaches the interstitial mechanism, but the banner gets no
    // FullscreenAdShowed call.
    OrvexSDK::ShowInterstitial("I_After60sec");
    EXPECT_EQ(mech.journal, (std::vector<std::string>{"show I_After60sec"}));
    mech.journal.clear();
    mech.ready = true;
    EXPECT_TRUE(OrvexSDK::IsInterstitialReady("I_After60sec"));
    // Now that an ad is ready, the banner is told before the interstitial is shown. The journal
    // checks that order: "fullscreen" comes before "show I_After60sec".
    OrvexSDK::ShowInterstitial("I_After60sec");
    OrvexSDK::ShowBanner();
    // The facade passes userAction as true, which the journal writes as "hide user".
    OrvexSDK::HideBanner();
    EXPECT_EQ(mech.journal, (std::vector<std::string>{"fullscreen", "show I_After60sec", "banner", "hide user"}));

    // A destroyed mechanism leaves its slot empty.
    world.Runtime().Destroy(mech.GetGameObject());
    // The component goes with its object, so `mech` must not be used from here on. It was left
    // with ready set to true, so the false answer below has to come from the empty slot.
    world.Runtime().Step();
    EXPECT_FALSE(OrvexSDK::IsInterstitialReady("I_After60sec"));
}

TEST(OrvexSDKGuards, AfterTheObjectIsDestroyedEverythingIsNone) {
    SdkWorld world(SdkWorld::Plist({{"appId", "x"}}));
    int fails = 0;
    auto s = OrvexSDK::VideoFailEvent.Subscribe([&] { ++fails; });
    world.Runtime().Destroy(OrvexSDK::Instance()->GetGameObject());
    world.Runtime().Step();
    // Destruction is remembered: neither Instance() nor a new StartOrvexSDK call brings the object
    // back while this runtime lives.
    EXPECT_TRUE(OrvexSDK::WasDestroyed());
    EXPECT_EQ(OrvexSDK::Instance(), nullptr);
    OrvexSDK::StartOrvexSDK();
    EXPECT_EQ(OrvexSDK::Instance(), nullptr);
    // With a live SDK and no mechanism this call would raise VideoFailEvent one frame later. After
    // destruction even that is dropped, so the count stays 0 over two frames.
    OrvexSDK::ShowRewarded("Shop_Skin");
    world.Runtime().RunFrames(2);
    EXPECT_EQ(fails, 0);
    // The local value "x" was readable while the object lived. It goes away with the object, and
    // the getters return empty text without touching it.
    EXPECT_EQ(OrvexSDK::GetAppId(), "");
    EXPECT_EQ(OrvexSDK::GetParameter("appId"), "");
    EXPECT_EQ(OrvexSDK::GetDeviceRegion(), "");
}

TEST(OrvexSDKGuards, BackFromBackgroundOnlyAfterAPause) {
    SdkWorld world;
    OrvexSDK::StartOrvexSDK();
    world.Runtime().Step();
    int back = 0;
    auto s = OrvexSDK::BackFromBackgroundEvent.Subscribe([&] { ++back; });
    // A resume with no pause before it raises nothing. The pause and resume pair further down
    // raises the event once.
    world.Runtime().SetApplicationPause(false);
    EXPECT_EQ(back, 0);
    world.Runtime().SetApplicationPause(true);
    world.Runtime().SetApplicationPause(false);
    EXPECT_EQ(back, 1);
}

TEST(OrvexSDKServices, ConsentFailsWithoutAServiceOrOnAnErrorAnswer) {
    SdkWorld world;
    // The optional keeps "callback not run" apart from "callback run with empty text", and empty
    // text is what success looks like.
    std::optional<std::string> result;
    OrvexSDK::ShowConsent([&](const std::string& e) { result = e; });
    // The answer has already arrived when ShowConsent returns. Without a service the error text is
    // free, it just must not be empty.
    ASSERT_TRUE(result);
    EXPECT_NE(*result, "");

    // Registering under the interface lets the SDK find the fake without knowing its type.
    // Initialize follows, and then the test looks up the concrete type to read its fields.
    world.Core().Install<FakeConsent>().As<Vestra::Privacy::IConsentService>();
    world.Core().Initialize();
    auto* consent = Vestra::Core::GetService<FakeConsent>();
    ASSERT_NE(consent, nullptr);
    result.reset();
    OrvexSDK::ShowConsent([&](const std::string& e) { result = e; });
    EXPECT_EQ(consent->askedFor, 3);
    // An empty optional does not equal "", so this also proves that the callback ran again after
    // the reset.
    EXPECT_EQ(result, "");
    consent->error = "view could not open";
    OrvexSDK::ShowConsent([&](const std::string& e) { result = e; });
    EXPECT_EQ(result, "view could not open");
}

TEST(OrvexSDKServices, ReviewModeAsksForTheAdvertisingIdentifierOnceUnlessSwitchedOff) {
    {
        SdkWorld world;
        OrvexSDK::SetReviewMode(true);  // no consent service: nothing to ask, no crash
        world.Core().Install<FakeConsent>().As<Vestra::Privacy::IConsentService>();
        world.Core().Initialize();
        auto* consent = Vestra::Core::GetService<FakeConsent>();
        OrvexSDK::SetReviewMode(true);
        // The first SetReviewMode(true) used up the single request although no service could
        // answer it, so installing one later does not bring the question back.
        EXPECT_EQ(consent->askedFor, -1);  // the popup counts as shown already
    }
    {
        // A new world gives fresh class-level state. Without it the request used up in the block
        // above would still count here.
        SdkWorld world;
        world.Core().Install<FakeConsent>().As<Vestra::Privacy::IConsentService>();
        world.Core().Initialize();
        auto* consent = Vestra::Core::GetService<FakeConsent>();
        // Switching review mode off asks nothing and does not use up the request. The remote
        // "false" below does not either, which is why "yes" can still trigger it at the end.
        OrvexSDK::SetReviewMode(false);
        EXPECT_EQ(consent->askedFor, -1);
        world.DeliverRemote(R"({"OrvexSDK_SHOW_IDFA_POPUP": "false"})");
        OrvexSDK::SetReviewMode(true);
        EXPECT_EQ(consent->askedFor, -1);
        world.DeliverRemote(R"({"OrvexSDK_SHOW_IDFA_POPUP": "yes"})");
        OrvexSDK::SetReviewMode(true);
        EXPECT_EQ(consent->askedFor, 8);
    }
}

TEST(OrvexSDKServices, CrashReportingForwardsOrDoesNothingWithoutTheService) {
    SdkWorld world;
    // No service is installed yet, so these four calls must return quietly. They are also not kept
    // for later, as the final journal shows.
    OrvexSDK::CrashlyticsSetCustomKey("level", 3);
    OrvexSDK::CrashlyticsLogMessage("no service yet");
    OrvexSDK::CrashlyticsLogException(std::runtime_error("boom"));
    OrvexSDK::SetCrashlyticsCollectionEnabled(true);

    world.Core().Install<FakeCrashlytics>().As<Quillon::HyperCasual::IFirebaseCrashlyticsService>();
    world.Core().Initialize();
    auto* crash = Vestra::Core::GetService<FakeCrashlytics>();
    ASSERT_NE(crash, nullptr);
    // Guards overload choice: a string literal converts to bool more readily than to std::string,
    // so a wrong pick on the way would record "name=true" instead of "name=salon".
    OrvexSDK::CrashlyticsSetCustomKey("name", "salon");
    OrvexSDK::CrashlyticsSetCustomKey("level", 3);
    OrvexSDK::CrashlyticsSetCustomKey("sound", true);
    OrvexSDK::CrashlyticsSetUserId("u1");
    OrvexSDK::CrashlyticsLogException(std::runtime_error("boom"));
    OrvexSDK::SetCrashlyticsCollectionEnabled(false);
    // The exact comparison also rules out a replay of the earlier calls: "level=3" and "exception
    // boom" were requested twice but appear once.
    EXPECT_EQ(crash->calls, (std::vector<std::string>{"name=salon", "level=3", "sound=true", "user u1",
                                                      "exception boom", "collect off"}));
}

TEST(OrvexSDKServices, SendEventAndPropertyGoToTheAnalyticsPlugin) {
    SdkWorld world;
    std::vector<std::string> properties;
    // SdkWorld records just logEvent, so the test adds its own handler for user properties. It
    // receives the name first and the value second.
    world.Bridge().RegisterStatic(Quillon::HyperCasual::FirebaseBinding::NATIVE_CLASS, "setUserProperty",
                                  [&](const Engine::PlatformArgs& a) {
                                      properties.push_back(a.at(0) + "=" + a.at(1));
                                      return std::string();
                                  });
    OrvexSDK::SendEvent("level_start");
    OrvexSDK::SendEvent("level_end", {{"level", 4}});
    OrvexSDK::SetProperty("campaign", "spring");
    auto events = world.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "level_start");
    // The parameters crossed the bridge as JSON text and were parsed again, so the number has kept
    // its type.
    EXPECT_EQ(events[1].parameters["level"], 4);
    EXPECT_EQ(properties, (std::vector<std::string>{"campaign=spring"}));
}

TEST(OrvexSDKRegion, ConvertsTheAlpha3CodeAndAnswersEmptyForUnknownCodes) {
    SdkWorld world;
    std::string country;
    // The handler reads `country` by reference, so changing the variable changes the next answer.
    // This works because the region is asked for again on each call and not cached.
    world.Bridge().RegisterStatic(Quillon::HyperCasual::DeviceRegionMechanism::LOCALE_CLASS,
                                  Quillon::HyperCasual::DeviceRegionMechanism::COUNTRY_METHOD,
                                  [&](const Engine::PlatformArgs&) { return country; });
    // Lower case is accepted, as "deu" gives "DE", but a code that is already two letters gives an
    // empty answer. The last entry holds a byte outside ASCII. Its hex escape ends at the S
    // because S is no hex digit; a letter from A to F there would be swallowed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"USA", "US"}, {"deu", "DE"}, {"GBR", "GB"}, {"JPN", "JP"}, {"AFG", "AF"}, {"ZWE", "ZW"},
        {"", ""},      {"XYZ", ""},   {"US", ""},    {"UNITED", ""}, {"U\xffS", ""}};
    for (auto& [alpha3, alpha2] : cases) {
        country = alpha3;
        EXPECT_EQ(OrvexSDK::GetDeviceRegion(), alpha2) << alpha3;
    }
}

TEST(OrvexSDKRegion, NoPlatformAnswerIsAnEmptyRegion) {
    // No handler is registered for the locale class, so the bridge has nothing to answer with.
    SdkWorld world;
    Fixtures::LogCapture log;
    EXPECT_EQ(OrvexSDK::GetDeviceRegion(), "");
}

TEST(OrvexSDKEvents, SubscribersMayComeAndGoFromOtherThreadsWhileRaised) {
    Quillon::HyperCasual::SdkEvent<> event;
    std::atomic<int> calls{0};
    auto keep = event.Subscribe([&] { ++calls; });
    std::thread churn([&] {
        for (int i = 0; i < 2000; ++i) {
            // The handle lives for one pass of the loop, so subscribers are added and dropped
            // while the main thread is raising the event.
            auto s = event.Subscribe([&] { ++calls; });
        }
    });
    for (int i = 0; i < 2000; ++i) event.Invoke();
    churn.join();
    // `keep` is subscribed throughout, so 2000 raises give at least 2000 calls. Short-lived
    // subscribers may add more, depending on thread timing, hence no exact count.
    EXPECT_GE(calls.load(), 2000);
    // The other thread has been joined, so `keep` is the last subscriber and one more raise must
    // leave the count unchanged.
    keep.Unsubscribe();
    const int before = calls.load();
    event.Invoke();
    EXPECT_EQ(calls.load(), before);
}

namespace {

using Quillon::HyperCasual::FirebaseRemoteConfig;

TEST(OrvexSDKRemoteConfig, StartsWithTheSdkAndFetchesAgainOnEveryReturnFromTheBackground) {
    SdkWorld world;
    // Added before the SDK starts, because starting initialises remote config at once and the
    // plug-in has to be there to answer.
    auto& plugin = world.Runtime().AddSystem<Platform::NativeFirebaseRemoteConfig>(world.Runtime());
    OrvexSDK::StartOrvexSDK();
    ASSERT_NE(FirebaseRemoteConfig::Instance(), nullptr);
    EXPECT_EQ(FirebaseRemoteConfig::Instance()->GetGameObject().GetTransform().Parent(),
              &OrvexSDK::Instance()->GetGameObject());
    // The flag is set during the start call itself, before a frame has run.
    EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigInitialized());
    world.Runtime().RunFrames(3);  // initialised, then the first fetch is answered
    EXPECT_EQ(plugin.CompletedFetches(), 1u);
    EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigFetched());

    world.Runtime().SetApplicationPause(true);
    world.Runtime().RunFrames(2);
    EXPECT_EQ(plugin.CompletedFetches(), 1u);  // going away fetches nothing
    // Each round pauses, resumes and runs two frames for the answer, so the total goes 2, 3, 4. In
    // the first round the pause repeats one already in force, which must not add a fetch.
    for (size_t back = 1; back <= 3; ++back) {
        world.Runtime().SetApplicationPause(true);
        world.Runtime().SetApplicationPause(false);
        world.Runtime().RunFrames(2);
        EXPECT_EQ(plugin.CompletedFetches(), 1u + back);
    }
}

TEST(OrvexSDKRemoteConfig, ALocalDelayHoldsTheStartForThatManyRealSeconds) {
    struct Case {
        const char* delay;
        double startsAfter;  // seconds
    };
    // Negative, non-numeric and empty delays all mean no delay.
    const Case cases[] = {{"2", 2}, {"0.5", 0.5}, {"0", 0}, {"-3", 0}, {"soon", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        SdkWorld world(SdkWorld::Plist({{"delay_for_remote_config", c.delay}}));
        world.Runtime().GetClock().SetTimeScale(0.25f);  // real seconds, not game seconds
        OrvexSDK::StartOrvexSDK();
        if (c.startsAfter > 0) {
            // Frames count as 1/60 second. For "2" this runs 118 frames, still too early, and the
            // 4 below bring it to 122, just past 120. Measured in game time at scale 0.25 the
            // start would need 480 frames, and the test would fail.
            world.Runtime().RunFrames(static_cast<int64_t>(c.startsAfter * 60) - 2);
            EXPECT_FALSE(FirebaseRemoteConfig::FirebaseConfigInitialized());
            world.Runtime().RunFrames(4);
        }
        // For the cases without a delay no frame has been run, so the initialisation must happen
        // inside StartOrvexSDK.
        EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigInitialized());
    }
}

}  // namespace
