/*
 * Plays a scripted game through losing and regaining the network, checks that the popup freezes
 * play in between, and checks how the script's network steps are parsed. The first test hands a
 * seven-step script to PlayScenario and takes a Moment in the afterStep callback, so moments[i] is
 * the state right after step i. Its assertions compare those moments with each other and then read
 * the JSON trace for the order of events. The second test starts no engine and stops at
 * ScenarioScript::Parse.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "foundation/TarvoSDK.h"
#include "monetisation/NetworkManager.h"
#include "salon/CustomerAI.h"
#include "salon/PlayerController.h"

namespace {

using nlohmann::json;
using Tarvo::Tech::NetworkManager;

// What the game looks like after a step: whether it is paused behind the popup and where
// everyone stands.
struct Moment {
    // shown and player keep their defaults when Capture finds no manager or no player.
    bool shown = false;
    float timeScale = 1;
    double gameTime = 0;
    std::vector<Engine::Vector3> customers;
    Engine::Vector3 player;
};

// Copies plain values out of the live objects, so a Moment can still be compared after the run has
// moved on or ended.
Moment Capture(Engine::Runtime& rt) {
    Moment m;
    if (auto* manager = Tarvo::Tech::TarvoSDK::TryGet<NetworkManager>()) m.shown = manager->IsPopupShown();
    m.timeScale = rt.GetClock().TimeScale();
    m.gameTime = rt.GetClock().Time();
    for (auto* customer : rt.FindObjectsOfType<Tarvo::Tech::CustomerAI>())
        m.customers.push_back(customer->GetGameObject().GetTransform().Position());
    if (auto* player = Tarvo::Tech::PlayerController::Instance()) m.player = player->GetGameObject().GetTransform().Position();
    return m;
}

TEST(NetworkPopupScenario, WithTheNetworkOffThePopupPausesTheGameUntilTheNetworkIsBack) {
    std::string error;
    auto script = Salon::ScenarioScript::Parse(json::parse(R"({"seed": 5, "steps": [
        {"autoplay": 40},
        {"network": false},
        {"networkPopup": true},
        {"autoplay": 15},
        {"network": true},
        {"wait": 3},
        {"autoplay": 5}]})"),
                                               error);
    ASSERT_TRUE(script) << error;
    Salon::ScenarioConfig config;
    config.contentDirectory = std::filesystem::path(SALON_SOURCE_DIR) / "content";
    std::vector<Moment> moments;
    // Called once per step while PlayScenario runs; moments is captured by reference and so has to
    // outlive that call.
    config.afterStep = [&](Engine::Runtime& rt, size_t) { moments.push_back(Capture(rt)); };
    std::ostringstream trace;
    Salon::ScenarioResult result = Salon::PlayScenario(*script, config, trace);
    ASSERT_TRUE(result.ok) << result.error;
    // Seven steps must give seven moments. This is an ASSERT because the fixed indices below would
    // otherwise read past the end.
    ASSERT_EQ(moments.size(), 7u);

    ASSERT_FALSE(moments[0].customers.empty()) << "no customer came in 40 s of play";
    EXPECT_FALSE(moments[1].shown) << "going offline alone shows nothing";
    EXPECT_EQ(moments[1].timeScale, 1);
    // Shown by the step, and 15 s of play with the stick later nothing has moved.
    for (size_t i : {2, 3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(moments[i].shown);
        EXPECT_EQ(moments[i].timeScale, 0);
        EXPECT_EQ(moments[i].gameTime, moments[2].gameTime);
        // Exact equality is meant: with the time scale at 0 a position must not drift even by a
        // rounding error. Moment 4 is taken straight after the network returns, before any further
        // time is played, so the popup still counts as shown there.
        EXPECT_EQ(moments[i].customers, moments[2].customers);
        EXPECT_EQ(moments[i].player, moments[2].player);
    }
    // Back online, the check routine closes it within its interval and the game goes on.
    EXPECT_FALSE(moments[5].shown);
    EXPECT_EQ(moments[5].timeScale, 1);
    // The popup closes somewhere within the 3 s wait of step 5, so the 5 s of autoplay in step 6
    // run entirely unpaused; asking for more than 4 s leaves a margin.
    EXPECT_GT(moments[6].gameTime, moments[4].gameTime + 4);
    // Seated customers wait for the player, so the player's walk to them counts as moving too.
    EXPECT_TRUE(moments[6].customers != moments[4].customers || moments[6].player != moments[4].player)
        << "nothing moved once the popup closed";

    std::vector<std::string> network;
    std::istringstream in(trace.str());
    for (std::string line; std::getline(in, line);) {
        const json entry = json::parse(line);
        const std::string event = entry.at("event");
        if (event == "network_reachability") network.push_back(event + (entry.at("reachable") ? " on" : " off"));
        if (event == "network_popup_shown" || event == "network_popup_closed") network.push_back(event);
    }
    // The whole list is compared, so a repeated, missing or reordered event fails, as does a
    // reachability entry logged before the network first goes off.
    EXPECT_EQ(network, (std::vector<std::string>{"network_reachability off", "network_popup_shown",
                                                 "network_reachability on", "network_popup_closed"}));
}

}  // namespace

namespace {

TEST(NetworkPopupScenario, TheNetworkStepsTakeOnlyTheirOwnValues) {
    struct Case {
        const char* script;
        const char* error;  // nullptr: reads
    };
    // Only real booleans pass: 0 is refused although it would convert to false, and a popup step
    // accepts nothing but true. The last case has two valid keys in one step, which is an error in
    // itself.
    const Case cases[] = {
        {R"({"steps": [{"network": false}, {"network": true}, {"networkPopup": true}]})", nullptr},
        {R"({"steps": [{"network": "off"}]})", "step 0 ('network'): must be true (reachable) or false"},
        {R"({"steps": [{"network": 0}]})", "step 0 ('network'): must be true (reachable) or false"},
        {R"({"steps": [{"networkPopup": false}]})", "step 0 ('networkPopup'): must be true"},
        {R"({"steps": [{"network": true, "networkPopup": true}]})", "has two actions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        auto script = Salon::ScenarioScript::Parse(json::parse(c.script), error);
        if (!c.error) {
            ASSERT_TRUE(script) << error;
            EXPECT_FALSE(script->steps[0].reachable);
            EXPECT_TRUE(script->steps[1].reachable);
            EXPECT_EQ(script->steps[2].kind, Salon::ScenarioStep::Kind::NetworkPopup);
        } else {
            EXPECT_FALSE(script);
            // A substring match, so the message may carry more text around the expected part, as
            // with "has two actions".
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

}  // namespace
