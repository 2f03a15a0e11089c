/*
 * Checks how the reachability answer is picked, from the flags of one interface up to the final
 * status. The settings section beats the front-end's default source, and an override set at run
 * time beats both until it is cleared. Those tests build the object straight from settings and
 * need no runtime; the last one adds a runtime with a journal to see which calls leave a line.
 * Where the answer depends on the machine, it is held against the machine's own interface scan.
 */
#include <gtest/gtest.h>
#include <net/if.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "fixtures/LogCapture.h"
#include "platform/NetworkReachability.h"
#include "platform/PlatformSettings.h"

namespace {

using Platform::NetworkReachability;
using Platform::NetworkSettings;
using Source = NetworkSettings::Source;

TEST(NetworkReachability, OnlyAnInterfaceThatIsUpAndRunningAndNotTheLoopbackCarriesANetwork) {
    struct Case {
        unsigned flags;
        bool network;
    };
    const Case cases[] = {
        {IFF_UP | IFF_RUNNING, true},
        {IFF_UP | IFF_RUNNING | IFF_BROADCAST | IFF_MULTICAST, true},
        {IFF_UP | IFF_RUNNING | IFF_LOOPBACK, false},
        {IFF_UP, false},       // no carrier: a cable out, a radio off
        {IFF_RUNNING, false},  // switched off
        {0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(NetworkReachability::IsNetworkInterface(c.flags), c.network);
    }
}

TEST(NetworkReachability, TheSettingWinsOverTheFrontEndsDefaultAndAnOverrideOverBoth) {
    struct Case {
        const char* layer;      // the run's "network" section
        Source frontEnd;        // what the front-end asks for when the settings name nothing
        int reachable;          // 1, 0, or -1: whatever the machine's interfaces say
        const char* warned;     // nullptr: no warning
    };
    const Case cases[] = {
        {R"({})", Source::Reachable, 1, nullptr},  // headless: reachable unless told otherwise
        {R"({})", Source::Interfaces, -1, nullptr},
        {R"({"reachable": false})", Source::Interfaces, 0, nullptr},
        {R"({"reachable": true})", Source::Interfaces, 1, nullptr},
        {R"({"reachable": "auto"})", Source::Reachable, -1, nullptr},
        {R"({"reachable": "offline"})", Source::Reachable, 1, "'network.reachable' is \"offline\""},
        {R"({"reachable": 0})", Source::Interfaces, -1, "'network.reachable' is 0"},
    };
    // Read once before the cases, so the -1 rows have something to be held against. The result
    // differs from machine to machine, which is why those rows name no fixed answer.
    const bool machine = NetworkReachability::HasNetworkInterface();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        // The capture has to be in place before Apply, since that is where a bad value is
        // reported.
        Fixtures::LogCapture log;
        Platform::PlatformSettings settings;
        settings.Apply(nlohmann::json{{"network", nlohmann::json::parse(c.layer)}}, "the run's settings");
        if (c.warned) {
            EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"the run's settings", c.warned, "its default is used"}));
        } else {
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
        }
        NetworkReachability network(settings.network);
        network.SetDefaultSource(c.frontEnd);
        // For {"reachable": 0} the number is refused, not read as false, so the front-end's
        // Interfaces decides and the machine's answer is expected.
        const bool expected = c.reachable < 0 ? machine : c.reachable == 1;
        EXPECT_EQ(network.IsReachable(), expected);
        EXPECT_EQ(network.InternetReachability(), expected ? NetworkReachability::Status::ReachableViaLocalAreaNetwork
                                                           : NetworkReachability::Status::NotReachable);
        // Both values are tried in each case, so one of them contradicts the configured answer
        // whichever that is.
        for (bool overridden : {false, true}) {
            network.SetReachable(overridden);
            EXPECT_EQ(network.IsReachable(), overridden);
        }
        // Clearing must bring back the configured answer, not the last override.
        network.ClearOverride();
        EXPECT_EQ(network.IsReachable(), expected);
    }
}

TEST(NetworkReachability, EachChangeOfTheAnswerIsOneTraceLine) {
    Engine::Runtime runtime;
    auto& journal = runtime.AddSystem<Engine::EventJournal>(runtime);
    NetworkReachability network;
    // The first query writes {true, "default"} and the second, with the same answer, writes
    // nothing. Setting false gives the second line, and repeating it is silent. No query follows
    // the final SetReachable(true), so the setter itself has to write the third line.
    network.IsReachable();
    network.IsReachable();
    network.SetReachable(false);
    network.IsReachable();
    network.SetReachable(false);
    network.SetReachable(true);
    std::vector<nlohmann::json> lines;
    for (const auto& entry : journal.Entries())
        if (entry.at("event") == "network_reachability") lines.push_back({entry.at("reachable"), entry.at("source")});
    EXPECT_EQ(lines, (std::vector<nlohmann::json>{{true, "default"}, {false, "override"}, {true, "override"}}));
}

}  // namespace
