/*
 * Exercises simulated attribution and push messaging systems, with the attribution calls made by
 * method name through the platform bridge. Answers come back as messages to a named game object,
 * whose component records them, while whatever is shared becomes an event in the analytics store.
 * Consent governs both paths, so the usual order is consent, then initSDK with the receiver's
 * name, then startSDK. Time is advanced through the runtime to place each check just before or
 * just after a configured delay.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/JsonText.h"
#include "engine/core/Component.h"
#include "engine/services/PlatformBridge.h"
#include "platform/AddressOpener.h"
#include "platform/NativeAttribution.h"
#include "platform/PushMessaging.h"
#include "tests/platform/AnalyticsTestRuntime.h"

namespace {

using nlohmann::json;
using Platform::AttributionSettings;
using Platform::MessagingSettings;
using Platform::NativeAttribution;
using Conversion = AttributionSettings::Conversion;

// Hears what the attribution SDK answers, as the provider's object would.
class Receiver : public Engine::Component {
public:
    // Pairs of method name and argument, in order of arrival.
    std::vector<std::pair<std::string, std::string>> heard;
    void Awake() override {
        // The handlers outlive this loop. Capturing the pointer by value is enough, since it
        // points to a string literal that lasts as long as the program.
        for (const char* method : {"onConversionDataSuccess", "onConversionDataFail", "onOpenStoreLinkGenerated"})
            RegisterMessage(method, [this, method](const std::string& a) { heard.emplace_back(method, a); });
    }
};

// The stand-ins on a fresh data directory with the bridge, the store and the address opener.
struct AttributionWorld {
    AnalyticsTestRuntime fx;
    Receiver* receiver = nullptr;

    Engine::Runtime& Start(AttributionSettings settings = {}, MessagingSettings messaging = {}) {
        // The fixture's own services are switched off, and the systems needed are added here, the
        // bridge ahead of those reached through it.
        Engine::Runtime& rt = fx.Start(AnalyticsTestRuntime::Systems{.services = false});
        rt.AddSystem<Engine::PlatformBridge>(rt);
        rt.AddSystem<Platform::AddressOpener>(rt);
        rt.AddSystem<NativeAttribution>(rt, std::move(settings));
        rt.AddSystem<Platform::PushMessaging>(rt, messaging);
        // This name must match the third argument of initSDK in InitAndStart, or the answers would
        // not find the receiver.
        receiver = &rt.CreateGameObject("AppsFlyerProvider").AddComponent<Receiver>();
        return rt;
    }
    // The method must be one the bridge answers: the optional result is dereferenced directly, so
    // even a call whose text nobody reads has to yield a value.
    std::string Call(const char* method, Engine::PlatformArgs args = {}) {
        return *fx.Runtime().GetSystem<Engine::PlatformBridge>()->CallStatic(NativeAttribution::CLASS_NAME, method, args);
    }
    void InitAndStart(bool consent) {
        // Consent is set first so that initSDK and startSDK already run under it.
        Call("setConsent", {consent ? "true" : "false"});
        Call("initSDK", {"dev-key", "com.test.game", "AppsFlyerProvider"});
        Call("startSDK");
    }
    void RunSeconds(double seconds) { fx.Runtime().RunSeconds(seconds); }
    // Names of the events stored for this service, which is how the tests see what was shared.
    std::vector<std::string> Stored() {
        std::vector<std::string> names;
        for (const auto& e : fx.Store().Query(NativeAttribution::SERVICE)) names.push_back(e.name);
        return names;
    }
};

TEST(NativeAttribution, AnswersTheConfiguredConversionAfterItsDelayInRealTime) {
    struct Case {
        AttributionSettings settings;
        const char* method;  // "" = no answer
        json data;           // the success text as JSON, or the failure text
    };
    // An unset media source or campaign is answered as JSON null, not as an empty string, which
    // the third row shows against the second. The last row expects silence.
    const Case cases[] = {
        {{}, "onConversionDataSuccess", {{"af_status", "Organic"}, {"af_message", "organic install"}}},
        {{.conversion = Conversion::NonOrganic, .mediaSource = "net", .campaign = "spring"},
         "onConversionDataSuccess",
         {{"af_status", "Non-organic"}, {"media_source", "net"}, {"campaign", "spring"}}},
        {{.conversion = Conversion::NonOrganic, .mediaSource = "", .campaign = ""},
         "onConversionDataSuccess",
         {{"af_status", "Non-organic"}, {"media_source", nullptr}, {"campaign", nullptr}}},
        {{.conversion = Conversion::Fail, .error = "no route"}, "onConversionDataFail", "no route"},
        {{.conversion = Conversion::None}, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        AttributionWorld w;
        Engine::Runtime& rt = w.Start(c.settings);
        rt.GetClock().SetTimeScale(0);  // real time: a paused game still hears the answer
        w.InitAndStart(true);
        // The cases leave the delay at its default, which must fall between 1.9 and 2.1 seconds:
        // nothing is heard at the first mark and one answer at the second.
        w.RunSeconds(1.9);
        EXPECT_TRUE(w.receiver->heard.empty());
        w.RunSeconds(0.2);
        if (*c.method == '\0') {
            EXPECT_TRUE(w.receiver->heard.empty());
            continue;
        }
        ASSERT_EQ(w.receiver->heard.size(), 1u);
        EXPECT_EQ(w.receiver->heard[0].first, c.method);
        const std::string& text = w.receiver->heard[0].second;
        // A failure is plain text and would not parse as JSON, so it is wrapped as a JSON string.
        // A success is parsed, which makes the order of its keys irrelevant.
        EXPECT_EQ(c.data.is_string() ? json(text) : json::parse(text), c.data);
    }
}

TEST(NativeAttribution, WithoutConsentNothingIsSharedAndNoConversionIsAsked) {
    AttributionWorld w;
    w.Start();
    w.InitAndStart(false);
    w.Call("setCustomerUserId", {"user-1"});
    w.Call("updateServerUninstallToken", {"token"});
    w.Call("setAdditionalData", {R"({"mediation":"AL"})"});
    // Five seconds is well past the point where an answer would have come with consent.
    w.RunSeconds(5);
    EXPECT_TRUE(w.receiver->heard.empty());
    EXPECT_TRUE(w.Stored().empty());

    // Given later, consent lets the request leave and what follows be shared; withdrawn, it stops.
    w.Call("setConsent", {"true"});
    // The same token is sent again because the one given without consent was not kept for later.
    w.Call("updateServerUninstallToken", {"token"});
    w.RunSeconds(2.1);
    ASSERT_EQ(w.receiver->heard.size(), 1u);
    w.Call("setConsent", {"false"});
    w.Call("setAdditionalData", {R"({"mediation":"AL"})"});
    // One event remains. Nothing done before consent is made up for afterwards, neither "init" nor
    // the user id, and the data sent after the withdrawal is not stored.
    EXPECT_EQ(w.Stored(), std::vector<std::string>{"uninstall_token"});
}

TEST(NativeAttribution, WhatItIsGivenIsStoredAndTheStoreClickOpensTheStorePage) {
    AttributionWorld w;
    w.Start();
    w.InitAndStart(true);
    w.Call("setCustomerUserId", {"user-1"});
    w.Call("updateServerUninstallToken", {"push-token"});
    w.Call("setAdditionalData", {R"({"mediation":"AL"})"});
    w.Call("attributeAndOpenStore", {"com.other.game", "cross_promo", R"({"unit":"banner"})"});
    // Long enough for the store link to be announced but far short of the conversion's delay, so
    // the link is the first message heard.
    w.RunSeconds(0.1);
    EXPECT_EQ(w.Stored(), (std::vector<std::string>{"init", "start", "customer_user_id", "uninstall_token",
                                                    "additional_data", "open_store_click"}));
    const auto click = w.fx.Store().Query(NativeAttribution::SERVICE, "open_store_click");
    ASSERT_EQ(click.size(), 1u);
    // The third argument was JSON text and is stored as a nested object, not as a quoted string.
    EXPECT_EQ(click[0].parameters, (json{{"app_id", "com.other.game"},
                                         {"campaign", "cross_promo"},
                                         {"parameters", {{"unit", "banner"}}}}));
    const auto init = w.fx.Store().Query(NativeAttribution::SERVICE, "init");
    EXPECT_EQ(init[0].parameters.dump().find("dev-key"), std::string::npos);  // the key never leaves
    ASSERT_FALSE(w.receiver->heard.empty());
    // The receiver is told the market address, while the opener gets the web page for the same app
    // id.
    EXPECT_EQ(w.receiver->heard[0], (std::pair<std::string, std::string>{"onOpenStoreLinkGenerated",
                                                                         "market://details?id=com.other.game"}));
    EXPECT_EQ(w.fx.Runtime().GetSystem<Platform::AddressOpener>()->Opened(),
              std::vector<std::string>{"https://apps.example/store/apps/details?id=com.other.game"});
}

TEST(NativeAttribution, ParametersTooDeepToStoreLeaveOutTheClicksDetailsButNotTheClick) {
    AttributionWorld w;
    w.Start();
    w.InitAndStart(true);
    const int depth = Engine::JsonText::kMaxDepth;
    // For a depth of 3 this would be "[[[]]]". Stored under "parameters", as the previous test
    // shows, the text sits one level deeper still, which takes it past the limit.
    w.Call("attributeAndOpenStore", {"com.other.game", "", std::string(depth, '[') + std::string(depth, ']')});
    const auto click = w.fx.Store().Query(NativeAttribution::SERVICE, "open_store_click");
    ASSERT_EQ(click.size(), 1u);
    // All the details are left out, the app id included, while the event itself stays.
    EXPECT_EQ(click[0].parameters, json::object());
}

TEST(NativeAttribution, ItsDeviceIdAndThePushTokenAreKeptPerInstallation) {
    AttributionWorld w;
    w.Start();
    const std::string id = w.Call("getDeviceId");
    const std::string token = w.fx.Runtime().GetSystem<Platform::PushMessaging>()->Token();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(token.size(), 64u);
    // The first run has made both values by now; the second only finds them. Had making them used
    // the game's generator, this draw would be further along the sequence than the one after the
    // restart.
    const double random = w.fx.Runtime().GetRandom().Value();
    // Starting again on the same fixture keeps the data directory, which stands for the same
    // installation.
    w.Start();
    EXPECT_EQ(w.Call("getDeviceId"), id);
    EXPECT_EQ(w.fx.Runtime().GetSystem<Platform::PushMessaging>()->Token(), token);
    EXPECT_EQ(w.fx.Runtime().GetRandom().Value(), random);  // making them drew nothing from the game's sequence
}

TEST(PushMessaging, TheTokenComesAtOnceLaterOrNever) {
    struct Case {
        MessagingSettings settings;
        bool atStart;
        // The state after 4.9 + 0.2 = 5.1 seconds, just past the delay of the "later" case.
        bool after5s;
    };
    const Case cases[] = {
        {{.token = MessagingSettings::Token::Now}, true, true},
        {{.token = MessagingSettings::Token::Later, .delaySeconds = 5}, false, true},
        {{.token = MessagingSettings::Token::Never}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.settings.token));
        AttributionWorld w;
        Engine::Runtime& rt = w.Start({}, c.settings);
        // With game time stopped, the token's delay has to run in real time.
        rt.GetClock().SetTimeScale(0);
        auto& messaging = *rt.GetSystem<Platform::PushMessaging>();
        std::vector<std::string> arrived;
        auto link = messaging.TokenArrived.Subscribe([&](const std::string& t) { arrived.push_back(t); });
        EXPECT_EQ(messaging.Token().empty(), !c.atStart);
        w.RunSeconds(4.9);
        EXPECT_EQ(messaging.Token().empty(), !c.atStart);
        w.RunSeconds(0.2);
        EXPECT_EQ(messaging.Token().empty(), !c.after5s);
        // Only the late token is announced to this subscriber. An immediate one was there before
        // the subscription, so that case counts 0, just like the one where no token comes.
        EXPECT_EQ(arrived.size(), c.after5s && !c.atStart ? 1u : 0u);
    }
}

}  // namespace
