/*
 * Checks which events a publisher call leaves in the analytics store. A call comes through the
 * static functions, or from a GameController with a StatsPublisher on the same object, and ends as
 * a game-analytics event, a social event, both or neither; the tests then query the store by
 * service. Tests that expect social events call InitSocial after Start, since without it the
 * social service records nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/GameController.h"
#include "monetisation/StatsPublisher.h"
#include "tests/platform/AnalyticsTestRuntime.h"

namespace {

using Tarvo::Tech::StatsPublisher;

// What one call should leave behind in the two services; parameters are compared as whole objects,
// so an additional key fails the test too.
struct Expected {
    const char* gaName;  // "" for no game-analytics event
    nlohmann::json gaParameters;
    nlohmann::json social;  // null for no social event
};

TEST(StatsPublisher, SendsEachCallToTheRightServices) {
    struct Case {
        const char* what;
        // Kept as a function so that it runs inside the loop, after that case's services have
        // started, and not while the table is built.
        std::function<void()> call;
        Expected expected;
    };
    // A null value, which is_null tells apart from an empty object; where gaName is empty,
    // gaParameters is not looked at.
    const nlohmann::json none;
    const Case cases[] = {
        {"level start",
         [] { StatsPublisher::LevelStart(3, "Level"); },
         {"progression", {{"status", "start"}, {"progression01", "Level-3"}}, none}},
        {"level success",
         [] { StatsPublisher::LevelSuccess(7, "Level"); },
         {"progression",
          {{"status", "complete"}, {"progression01", "Level-7"}},
          {{"Level", "Level-7"}, {"Success", 1}}}},
        {"level fail",
         [] { StatsPublisher::LevelFail(12, "Level"); },
         {"progression", {{"status", "fail"}, {"progression01", "Level-12"}}, {{"Level", "Level-12"}, {"Success", 0}}}},
        {"design",
         [] { StatsPublisher::TrackDesignEvent("Inventory_BuyWithCoins_3"); },
         {"design", {{"eventId", "Inventory_BuyWithCoins_3"}}, none}},
        {"cohort dimension", [] { StatsPublisher::SetCohortInGA("T1"); }, {"", none, none}},
        {"rewarded shown", [] { StatsPublisher::LogRVShownFor("RV_Upgrade_CASHIER"); }, {"", none, none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture per case, so the counts below are for this one call.
        AnalyticsTestRuntime fx;
        fx.Start();
        fx.InitSocial();
        c.call();

        // Queried without an event name, so that an unexpected event of another kind shows up in
        // the count too.
        auto ga = fx.Store().Query(Platform::GameAnalytics::SERVICE);
        // Tests the first character: an empty name starts with the terminating zero and so takes
        // the branch for no event.
        if (*c.expected.gaName) {
            ASSERT_EQ(ga.size(), 1u);
            EXPECT_EQ(ga[0].name, c.expected.gaName);
            EXPECT_EQ(ga[0].parameters, c.expected.gaParameters);
        } else {
            EXPECT_TRUE(ga.empty());
        }
        auto social = fx.Store().Query(Platform::FacebookSdk::SERVICE, "fb_mobile_level_achieved");
        if (c.expected.social.is_null()) {
            EXPECT_TRUE(social.empty());
        } else {
            ASSERT_EQ(social.size(), 1u);
            EXPECT_EQ(social[0].parameters, c.expected.social);  // no "_valueToSum": nothing to sum
        }
    }
}

TEST(StatsPublisher, OnTheGameManagersObjectItReportsTheKeptManagersLevelsOnce) {
    using Tarvo::Tech::GameController;
    AnalyticsTestRuntime fx;
    Engine::Runtime& rt = fx.Start();
    fx.InitSocial();
    // Adds both components before the object is activated, so that the publisher wakes with its
    // manager already beside it.
    auto addManager = [&rt] {
        Engine::GameObject& object = rt.CreateGameObject("GameController");
        object.SetActive(false);
        GameController& game = object.AddComponent<GameController>();
        object.AddComponent<StatsPublisher>();
        object.SetActive(true);
        return &game;
    };
    GameController* kept = addManager();
    addManager();  // a copy arriving later goes at once; its publisher must follow nothing
    rt.Step();

    // One start, one failure and one success give three progression entries but two social ones,
    // as a start has no social event. If the copy's publisher also listened, entries would come
    // twice.
    kept->LevelStart();
    kept->LevelComplete(false);
    kept->LevelComplete(true);
    std::vector<std::string> progression;
    // The default given to value turns a missing key into an empty string, which then shows in the
    // comparison instead of throwing.
    for (auto& e : fx.Store().Query(Platform::GameAnalytics::SERVICE, "progression"))
        progression.push_back(e.parameters.value("status", "") + " " + e.parameters.value("progression01", ""));
    EXPECT_EQ(progression, (std::vector<std::string>{"start Level-1", "fail Level-1", "complete Level-1"}));
    auto social = fx.Store().Query(Platform::FacebookSdk::SERVICE, "fb_mobile_level_achieved");
    ASSERT_EQ(social.size(), 2u);
    EXPECT_EQ(social[0].parameters["Success"], 0);
    EXPECT_EQ(social[1].parameters["Success"], 1);
    fx.Stop();
}

TEST(StatsPublisher, FailingServicesNeverReachTheGame) {
    struct Case {
        const char* what;
        bool socialInitialised;
        std::string levelText;
        size_t progressionEvents;
    };
    // Two level calls are made per case. Without the social SDK both progression events still
    // arrive; with 120 letters the name grows to 122 characters once -1 is added, and neither
    // service stores anything.
    const Case cases[] = {
        {"social SDK not initialised", false, "Level", 2},
        {"names both services refuse", true, std::string(120, 'L'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnalyticsTestRuntime fx;
        fx.Start();
        if (c.socialInitialised) fx.InitSocial();
        EXPECT_NO_THROW(StatsPublisher::LevelSuccess(1, c.levelText));
        EXPECT_NO_THROW(StatsPublisher::LevelFail(1, c.levelText));
        EXPECT_EQ(fx.Store().Count(Platform::GameAnalytics::SERVICE, "progression"), c.progressionEvents);
        EXPECT_EQ(fx.Store().Count(Platform::FacebookSdk::SERVICE), 0u);
    }
}

TEST(StatsPublisher, WithoutServicesOrRuntimeCallsDoNothing) {
    // Comes before the fixture exists, so this call finds no runtime at all; the calls after Start
    // find a runtime without services.
    EXPECT_NO_THROW(StatsPublisher::LevelSuccess(1, "Level"));
    AnalyticsTestRuntime fx;
    fx.Start({.services = false});
    StatsPublisher::LevelStart(1, "Level");
    StatsPublisher::LevelFail(1, "Level");
    StatsPublisher::TrackDesignEvent("Inventory_GetCoins");
    EXPECT_EQ(fx.Store().Count(), 0u);
}

}  // namespace
