#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/platform/AnalyticsTestRuntime.h"

namespace {

using Platform::FacebookSdk;
using Platform::GameAnalytics;
using Status = Platform::GameAnalytics::ProgressionStatus;

TEST(GameAnalyticsStandIn, ProgressionAndDesignEventsAreStored) {
    AnalyticsTestRuntime fx;
    fx.Start();
    fx.Analytics().NewProgressionEvent(Status::Start, "Level-1");
    fx.Analytics().NewProgressionEvent(Status::Complete, "Level-1");
    fx.Analytics().NewProgressionEvent(Status::Fail, "Level-2");
    fx.Analytics().NewDesignEvent("Inventory_GetCoins");
    fx.Analytics().NewDesignEvent("Shop:Buy", 2.5f);

    auto progression = fx.Store().Query(GameAnalytics::SERVICE, "progression");
    // ASSERT rather than EXPECT, because the lines below index into the result and must not run on
    // a shorter one.
    ASSERT_EQ(progression.size(), 3u);
    EXPECT_EQ(progression[0].parameters, (nlohmann::json{{"status", "start"}, {"progression01", "Level-1"}}));
    EXPECT_EQ(progression[1].parameters["status"], "complete");
    EXPECT_EQ(progression[2].parameters, (nlohmann::json{{"status", "fail"}, {"progression01", "Level-2"}}));
    auto design = fx.Store().Query(GameAnalytics::SERVICE, "design");
    ASSERT_EQ(design.size(), 2u);
    EXPECT_EQ(design[0].parameters, (nlohmann::json{{"eventId", "Inventory_GetCoins"}}));
    // 2.5 has an exact binary form, so the float survives the trip through JSON and can be
    // compared with plain equality.
    EXPECT_EQ(design[1].parameters["value"], 2.5);
}

TEST(GameAnalyticsStandIn, NamesTheServiceWouldRefuseAreDropped) {
    struct Case {
        std::string id;
        bool progressionOk, designOk;
    };
    // The rows sit on the edges of the rules: 64 characters pass and 65 do not. Five parts split
    // by colons are fine for a design event but too many for a progression, and a sixth part is
    // refused by both. An empty part, as in "a::b", and bytes outside ASCII are refused too.
    const Case cases[] = {
        {"Level-7", true, true},
        {"Inventory_BuyWithCoins_hat (red)!?", true, true},
        {"", false, false},
        {std::string(64, 'a'), true, true},
        {std::string(65, 'a'), false, false},
        {"a:b:c:d:e", false, true},
        {"a:b:c:d:e:f", false, false},
        {"a::b", false, false},
        {"caf\xc3\xa9", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh store for each name keeps the expected counts at 0 or 1.
        AnalyticsTestRuntime fx;
        fx.Start();
        fx.Analytics().NewProgressionEvent(Status::Start, c.id);
        fx.Analytics().NewDesignEvent(c.id);
        EXPECT_EQ(fx.Store().Count(GameAnalytics::SERVICE, "progression"), c.progressionOk ? 1u : 0u);
        EXPECT_EQ(fx.Store().Count(GameAnalytics::SERVICE, "design"), c.designOk ? 1u : 0u);
    }
}

TEST(FacebookSdkStandIn, InitialisesOnTheNextFrameAndRunsEveryCompletion) {
    AnalyticsTestRuntime fx;
    fx.Start();
    int completions = 0;
    fx.Social().Init("1234", [&] { ++completions; });
    // A second Init before the frame has run must neither lose the first completion nor clear the
    // app id given with it.
    fx.Social().Init([&] { ++completions; });
    EXPECT_FALSE(fx.Social().IsInitialized());
    fx.Runtime().Step();
    EXPECT_TRUE(fx.Social().IsInitialized());
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(fx.Social().AppId(), "1234");
    // One more frame shows that completions are used up when they run: the count stays at 2.
    fx.Runtime().Step();
    EXPECT_EQ(completions, 2);
}

TEST(FacebookSdkStandIn, AFailedInitialisationLeavesItUninitialised) {
    AnalyticsTestRuntime fx;
    fx.Start();
    // Has to be set before the frame that finishes the initialisation, as that is where the
    // outcome is decided.
    fx.Social().SetInitFails(true);
    bool completed = false;
    fx.Social().Init([&] { completed = true; });
    fx.Runtime().Step();
    // Completion means that the attempt is over, not that it worked. Callers have to ask
    // IsInitialized to tell the two apart.
    EXPECT_TRUE(completed);
    EXPECT_FALSE(fx.Social().IsInitialized());
    fx.Social().LogAppEvent("dropped");
    fx.Social().ActivateApp();
    EXPECT_EQ(fx.Store().Count(FacebookSdk::SERVICE), 0u);
}

TEST(FacebookSdkStandIn, AppEventsKeepTheirParametersAndValue) {
    AnalyticsTestRuntime fx;
    fx.Start();
    fx.InitSocial();
    fx.Social().ActivateApp();
    fx.Social().LogAppEvent("fb_mobile_level_achieved", std::nullopt, {{"Level", "Level-3"}, {"Success", 0}});
    fx.Social().LogAppEvent("fb_mobile_purchase", 4.99f, {{"fb_currency", "USD"}});

    auto events = fx.Store().Query(FacebookSdk::SERVICE);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, FacebookSdk::ACTIVATE_APP_EVENT);
    EXPECT_EQ(events[1].parameters, (nlohmann::json{{"Level", "Level-3"}, {"Success", 0}}));
    // 4.99 has no exact float form. Floats of this size are off by up to about 2.4e-7, which the
    // tolerance of 1e-6 covers.
    EXPECT_NEAR(events[2].parameters["_valueToSum"].get<double>(), 4.99, 1e-6);
    EXPECT_EQ(events[2].parameters["fb_currency"], "USD");
}

TEST(FacebookSdkStandIn, MalformedAppEventsAreArgumentErrors) {
    AnalyticsTestRuntime fx;
    fx.Start();
    // Without initialisation the events could simply be dropped, and the argument checks would not
    // be what is tested.
    fx.InitSocial();
    struct Case {
        const char* what;
        std::string name;
        nlohmann::json parameters;
    };
    // Each row breaks one rule and keeps the rest valid, so a row that does not throw points at
    // the check that was lost. Names and keys of 41 characters and values of 101 are too long.
    const Case cases[] = {
        {"empty name", "", nlohmann::json::object()},
        {"long name", std::string(41, 'e'), nlohmann::json::object()},
        {"long key", "e", {{std::string(41, 'k'), 1}}},
        {"long value", "e", {{"k", std::string(101, 'v')}}},
        {"not an object", "e", nlohmann::json::array({1, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(fx.Social().LogAppEvent(c.name, std::nullopt, c.parameters), std::invalid_argument);
    }
    // Counts over all services: an event must be rejected before any part of it is recorded.
    EXPECT_EQ(fx.Store().Count(), 0u);
}

TEST(FacebookSdkStandIn, HideHandlersHearEveryCoverAndShow) {
    AnalyticsTestRuntime fx;
    fx.Start();
    std::vector<bool> heard;
    // The completion handler is empty on purpose, as only the hide handler matters here. No frame
    // is stepped, so hide handlers work without waiting for the initialisation to finish.
    fx.Social().Init(FacebookSdk::InitCompleteHandler{}, [&](bool shown) { heard.push_back(shown); });
    fx.Social().Init(FacebookSdk::InitCompleteHandler{}, FacebookSdk::HideHandler{});  // adds no handler
    fx.Social().SetGameShown(false);
    fx.Social().SetGameShown(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST(AnalyticsStandIns, WithoutAStoreEventsAreDropped) {
    AnalyticsTestRuntime fx;
    // There is no store to query in this setup, so the test looks for the database file instead.
    fx.Start({.store = false});
    fx.InitSocial();
    fx.Analytics().NewProgressionEvent(Status::Start, "Level-1");
    fx.Analytics().NewDesignEvent("Design");
    fx.Social().ActivateApp();
    fx.Social().LogAppEvent("event");
    // Gives any write put off to the end of the frame a chance to happen before the file check.
    fx.Runtime().Step();
    EXPECT_FALSE(std::filesystem::exists(fx.DbPath()));
}

}  // namespace
