/*
 * Drives the attribution provider at two levels. ProviderWorld puts one on its own object, records
 * the native calls it makes and plays the SDK's replies back as object messages. FacadeWorld
 * starts the whole SDK facade instead and watches what reaches the analytics store while consent
 * changes. Both worlds finish their services, settings and native side before the code under test
 * is created, so each test begins from a known state.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/IConsentService.h"
#include "engine/core/GameObject.h"
#include "platform/AnalyticsStore.h"
#include "platform/NativeAttribution.h"
#include "publisher_sdk/AppsFlyerBinding.h"
#include "publisher_sdk/AppsFlyerProvider.h"
#include "publisher_sdk/FirebaseManager.h"
#include "publisher_sdk/IFirebaseMessagingService.h"
#include "tests/publisher_sdk/OrvexSDKTestWorld.h"

namespace {

using Engine::LogLevel;
using Quillon::HyperCasual::AppsFlyerBinding;
using Quillon::HyperCasual::AppsFlyerProvider;
using Quillon::HyperCasual::FirebaseBinding;
using Quillon::HyperCasual::OrvexSDK;
using Vestra::Privacy::ConsentStatus;
using Vestra::Privacy::ConsentType;

struct FakeMessaging : Vestra::CoreService, Quillon::HyperCasual::IFirebaseMessagingService {
    using ServiceIdentifyingType = Quillon::HyperCasual::IFirebaseMessagingService;
    std::string token;
    std::string PushToken() const override { return token; }
};

// Keeps statuses in memory. Reading a type that was not set inserts the enum's zero value, so
// FacadeWorld writes the Analytics entry explicitly. The two asynchronous requests drop their
// callback, so a test supplies the user's decision through Answer.
struct FakeConsent : Vestra::CoreService, Vestra::Privacy::IConsentService {
    using ServiceIdentifyingType = Vestra::Privacy::IConsentService;
    std::map<ConsentType, ConsentStatus> statuses;
    ConsentStatus GetConsentStatus(ConsentType type) override { return statuses[type]; }
    void SetConsentStatus(ConsentType type, ConsentStatus status) override { statuses[type] = status; }
    void AskForConsentAsync(ConsentType, ResultCallback) override {}
    void OpenConsentManagementAsync(ResultCallback) override {}
    // Stores the status before raising the event, so a handler that reads the service back sees
    // the new answer. SetConsentStatus stores without raising anything.
    void Answer(ConsentStatus status) {
        statuses[ConsentType::Analytics] = status;
        ConsentStatusChanged.Invoke(ConsentType::Analytics, status);
    }
};

// A provider on its own object over a recording attribution SDK: every call as "method arg...",
// analytics user properties by name.
struct ProviderWorld {
    SdkTest::SdkWorld world;
    FakeMessaging* messaging = nullptr;
    std::vector<std::string> calls;
    std::map<std::string, std::string> properties;
    AppsFlyerProvider* provider = nullptr;
    int received = 0;
    Engine::Subscription link;

    // The order matters: the service is installed before Initialize and looked up after it, and
    // the token and native methods are in place before the provider is created. The handlers
    // capture this, so a world must stay where it was built.
    explicit ProviderWorld(const char* token = "") {
        world.Core().Install<FakeMessaging>();
        world.Core().Initialize();
        messaging = world.Core().FindService<FakeMessaging>();
        messaging->token = token;
        for (const char* method : {"initSDK", "setConsent", "setCustomerUserId", "startSDK", "attributeAndOpenStore",
                                   "updateServerUninstallToken", "setAdditionalData", "getDeviceId"})
            world.Bridge().RegisterStatic(AppsFlyerBinding::NATIVE_CLASS, method, [this, method](const Engine::PlatformArgs& a) {
                // Joins the arguments with spaces: initSDK with dev-key, com.test.game and
                // AppsFlyerProvider is recorded as "initSDK dev-key com.test.game
                // AppsFlyerProvider". An argument that itself holds a space would look like two.
                std::string call = method;
                for (const auto& arg : a) call += " " + arg;
                calls.push_back(call);
                return std::string("device-1");
            });
        world.Bridge().RegisterStatic(FirebaseBinding::NATIVE_CLASS, "setUserProperty",
                                      [this](const Engine::PlatformArgs& a) {
                                          // A later value replaces the earlier one, so tests see
                                          // the last one sent, not how often it was sent.
                                          properties[a.at(0)] = a.at(1);
                                          return std::string();
                                      });
        // The object has to carry OBJECT_NAME, because Deliver addresses its messages by that
        // name.
        provider = &world.Runtime().CreateGameObject(AppsFlyerProvider::OBJECT_NAME).AddComponent<AppsFlyerProvider>();
        link = provider->ReceivedConversionData.Subscribe([this] { ++received; });
    }
    // The SDK's answer, as it arrives: a message to the provider's object, handled at the next frame.
    void Deliver(const char* method, const std::string& argument) {
        world.Runtime().SendMessageToObject(AppsFlyerProvider::OBJECT_NAME, method, argument);
        world.Runtime().Step();
    }
    // The "(none)" default tells a key that was not written from one that holds an empty text.
    std::string Stored() { return world.Prefs().GetString(AppsFlyerProvider::AD_SOURCE_KEY, "(none)"); }
    // Checks contains first, because operator[] alone would insert an empty entry and report it as
    // a value.
    std::string Property(const char* name) { return properties.contains(name) ? properties[name] : "(none)"; }
};

TEST(AppsFlyerProvider, ConversionTextsBecomePropertiesAndTheStoredSource) {
    // Well-formed JSON with a usable source, so its size alone sets it apart from the paid case:
    // 70000 padding bytes already exceed the limit of 65536.
    const std::string big = R"({"af_status":"Non-organic","media_source":"net","pad":")" + std::string(70000, 'x') + "\"}";
    struct Case {
        const char* name;
        std::string text;  // delivered to onConversionDataSuccess; "" = onConversionDataFail
        const char* adNetwork;
        const char* stored;
        const char* campaign;
        // Null means the case must log no warning at all.
        const char* warning = nullptr;
    };
    // A Non-organic status without a usable media_source falls back to "organic", while a number
    // is kept as text, 42 becoming "42". Without a usable af_status neither the network nor the
    // stored source is written, yet the campaign still goes through. A failure sets the property
    // to "unknown" but leaves the store alone. In the last row the byte 0xFF makes the text
    // invalid, since UTF-8 has no such byte.
    const Case cases[] = {
        {"organic", R"({"af_status":"Organic","af_message":"organic install"})", "organic", "organic", "(none)"},
        {"paid", R"({"af_status":"Non-organic","media_source":"net","campaign":"spring"})", "net", "net", "spring"},
        {"paid without source", R"({"af_status":"Non-organic","campaign":"spring"})", "organic", "organic", "spring"},
        {"paid, source null", R"({"af_status":"Non-organic","media_source":null,"campaign":null})", "organic", "organic",
         "(none)"},
        {"paid, source empty", R"({"af_status":"Non-organic","media_source":""})", "organic", "organic", "(none)"},
        {"paid, source a number", R"({"af_status":"Non-organic","media_source":42})", "42", "42", "(none)"},
        {"no af_status", R"({"media_source":"net","campaign":"spring"})", "(none)", "(none)", "spring"},
        {"af_status null", R"({"af_status":null,"media_source":"net"})", "(none)", "(none)", "(none)"},
        {"failure", "", "unknown", "(none)", "(none)"},
        {"not an object", R"(["af_status","Non-organic"])", "(none)", "(none)", "(none)", "is a JSON array, not an object"},
        {"not JSON", "af_status=Non-organic", "(none)", "(none)", "(none)", "is not JSON"},
        {"oversized", big, "(none)", "(none)", "(none)", "over the 65536-byte limit"},
        {"bad UTF-8", "{\"af_status\":\"Non-organic\",\"media_source\":\"n\xff\"}", "(none)", "(none)", "(none)",
         "not UTF-8"},
    };
    // Each case gets a new world; the "(none)" expectations would fail if a property or stored
    // source survived from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProviderWorld w;
        // Capture starts after the world is built, so warnings from its setup don't count against
        // the case.
        Fixtures::LogCapture log;
        if (c.text.empty())
            w.Deliver("onConversionDataFail", "no route");
        else
            w.Deliver("onConversionDataSuccess", c.text);
        EXPECT_EQ(w.Property("ad_network"), c.adNetwork);
        EXPECT_EQ(w.Stored(), c.stored);
        EXPECT_EQ(w.Property("campaign"), c.campaign);
        // Received in every case, the malformed ones too.
        EXPECT_TRUE(w.provider->HasConversionData());
        EXPECT_EQ(w.received, 1);
        if (c.warning)
            EXPECT_TRUE(log.Has(LogLevel::Warning, {"AppsFlyerProvider :: onConversionDataSuccess :: ", c.warning}))
                << log.All();
        else
            EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.All();
    }
}

// The instance id and push token both exist before Initialize, so one call has to hand over both.
TEST(AppsFlyerProvider, InitializeStartsTheSdkAndHandsOverTheInstanceIdAndPushToken) {
    ProviderWorld w("push-1");
    w.world.Runtime()
        .CreateGameObject(FirebaseManager::OBJECT_NAME)
        .AddComponent<FirebaseManager>()
        .AppInstanceIdReceived("instance-1");
    // Begun after the Firebase manager is set up, so the first captured line can be the provider's
    // own START line.
    Fixtures::LogCapture log;
    w.provider->SetConsent(true);
    w.provider->Initialize("com.test.game", "dev-key");
    // Comparing the whole list fixes the order and rules out extra calls: consent precedes
    // initSDK, the customer id falls between initSDK and startSDK, and the push token follows the
    // start.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"setConsent true", "initSDK dev-key com.test.game AppsFlyerProvider",
                                                 "setCustomerUserId instance-1", "startSDK",
                                                 "updateServerUninstallToken push-1"}));
    const auto lines = log.Lines();
    // Fatal on purpose: front and back on an empty list would be undefined.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines.front().find("START APPS FLYER INITIALIZE "), std::string::npos);
    EXPECT_NE(lines.back().find("END APPS FLYER INITIALIZE "), std::string::npos);
}

TEST(AppsFlyerProvider, APushTokenThatComesLaterIsHandedOverWhenItArrives) {
    ProviderWorld w;
    w.provider->Initialize("com.test.game", "dev-key");
    // With no Firebase manager and an empty token, neither setCustomerUserId nor
    // updateServerUninstallToken is called.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"initSDK dev-key com.test.game AppsFlyerProvider", "startSDK"}));
    // The service's token is set along with the event, so both sources agree on push-2.
    w.messaging->token = "push-2";
    w.messaging->TokenReceived.Invoke("push-2");
    w.messaging->TokenReceived.Invoke("push-3");  // one hand-over is enough
    EXPECT_EQ(w.calls.back(), "updateServerUninstallToken push-2");
    // Two calls from Initialize plus one hand-over; push-3 adds nothing.
    EXPECT_EQ(w.calls.size(), 3u);
}

TEST(AppsFlyerProvider, NoDataWithinTenRealSecondsOfAPausedGameCountsAsAFailureAndLateDataRaisesAgain) {
    ProviderWorld w;
    Engine::Runtime& rt = w.world.Runtime();
    // A time scale of zero stops game time, so a timeout counted in scaled seconds would not
    // elapse here.
    rt.GetClock().SetTimeScale(0);
    w.provider->Initialize("com.test.game", "dev-key");
    rt.RunSeconds(9.9);
    EXPECT_FALSE(w.provider->HasConversionData());
    EXPECT_EQ(w.received, 0);
    // Brings the total to 9.9 + 0.2 = 10.1 seconds, just past the limit. From then on
    // HasConversionData is true although no data came, so it means settled, not successful.
    rt.RunSeconds(0.2);
    EXPECT_TRUE(w.provider->HasConversionData());
    EXPECT_EQ(w.received, 1);
    EXPECT_EQ(w.Property("ad_network"), "unknown");

    // The late answer replaces the "unknown" left by the timeout and raises the event a second
    // time.
    w.Deliver("onConversionDataSuccess", R"({"af_status":"Non-organic","media_source":"net"})");
    EXPECT_EQ(w.received, 2);
    EXPECT_EQ(w.Property("ad_network"), "net");
    EXPECT_EQ(w.Stored(), "net");
}

TEST(AppsFlyerProvider, DataBeforeTheTimeOutIsNotOverwrittenByIt) {
    ProviderWorld w;
    w.provider->Initialize("com.test.game", "dev-key");
    w.Deliver("onConversionDataSuccess", R"({"af_status":"Organic"})");
    // Eleven seconds pass the ten-second limit; a timeout still armed would raise a second event
    // and set "unknown".
    w.world.Runtime().RunSeconds(11);
    EXPECT_EQ(w.received, 1);
    EXPECT_EQ(w.Property("ad_network"), "organic");
}

// The SDK facade over the real attribution stand-in and the analytics store.
struct FacadeWorld {
    SdkTest::SdkWorld world{SdkTest::SdkWorld::Plist({{"AppsFlyer_appId", "com.test.game"}, {"AppsFlyer_devKey", "k"}})};
    FakeConsent* consent = nullptr;

    // The Analytics status is written before StartOrvexSDK, since the facade decides at start
    // whether to create the provider.
    explicit FacadeWorld(bool withConsentService, ConsentStatus analytics = ConsentStatus::Unknown) {
        if (withConsentService) world.Core().Install<FakeConsent>();
        world.Core().Initialize();
        if (withConsentService) {
            consent = world.Core().FindService<FakeConsent>();
            consent->statuses[ConsentType::Analytics] = analytics;
        }
        Engine::Runtime& rt = world.Runtime();
        rt.AddSystem<Platform::AnalyticsStore>(rt);
        rt.AddSystem<Platform::NativeAttribution>(rt, Platform::AttributionSettings{.delaySeconds = 1});
        OrvexSDK::StartOrvexSDK();
    }
    // Null for as long as the analytics consent is undecided.
    AppsFlyerProvider* Provider() { return OrvexSDK::Instance()->GetAppsFlyerProvider(); }
    // Counts the records stored under the attribution service, which is how the tests measure what
    // was shared.
    size_t Shared() { return world.Runtime().GetSystem<Platform::AnalyticsStore>()->Count(Platform::NativeAttribution::SERVICE); }
};

TEST(AppsFlyerProvider, TheSdkStartsAttributionOnceTheAnalyticsConsentIsDecided) {
    struct Case {
        const char* name;
        bool service;
        ConsentStatus atStart;
        bool createdAtStart;
        bool consent;  // given to the provider
    };
    // A missing consent service still creates the provider, but without consent. Only the
    // undecided row leaves it uncreated.
    const Case cases[] = {
        {"no consent service", false, ConsentStatus::Unknown, true, false},
        {"granted", true, ConsentStatus::Granted, true, true},
        {"denied", true, ConsentStatus::Denied, true, false},
        {"undecided", true, ConsentStatus::Unknown, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacadeWorld w(c.service, c.atStart);
        AppsFlyerProvider* provider = w.Provider();
        ASSERT_EQ(provider != nullptr, c.createdAtStart);
        if (!provider) continue;
        EXPECT_EQ(provider->GetGameObject().Name(), "AppsFlyerProvider");
        EXPECT_EQ(provider->GetGameObject().GetTransform().Parent(), &OrvexSDK::Instance()->GetGameObject());
        EXPECT_EQ(provider->HasGdprConsent(), c.consent);
        w.world.Runtime().RunSeconds(1.1);
        // With consent the stand-in was told the app id and answers; without, nothing leaves it.
        EXPECT_EQ(w.Shared() > 0, c.consent);
        EXPECT_EQ(provider->HasConversionData(), c.consent);
    }
}

TEST(AppsFlyerProvider, ALaterAnswerStartsAttributionAndAWithdrawalAppliesAtOnce) {
    FacadeWorld w(true);
    ASSERT_EQ(w.Provider(), nullptr);
    w.consent->Answer(ConsentStatus::Granted);
    AppsFlyerProvider* provider = w.Provider();
    ASSERT_NE(provider, nullptr);
    EXPECT_TRUE(provider->HasGdprConsent());
    w.consent->Answer(ConsentStatus::Granted);  // a repeat makes no second provider
    EXPECT_EQ(w.world.Runtime().FindObjectsOfType<AppsFlyerProvider>().size(), 1u);

    // No frame has run since the grant, so records already present show that sharing began inside
    // Answer.
    const size_t before = w.Shared();
    EXPECT_GT(before, 0u);
    w.consent->Answer(ConsentStatus::Denied);
    EXPECT_FALSE(provider->HasGdprConsent());
    provider->SetUninstallToken("push-after");
    provider->AttributeAndOpenStore("com.other", "promo", {});
    // An unchanged count covers the withdrawal itself as well as the two calls after it.
    EXPECT_EQ(w.Shared(), before);
}

}  // namespace
