/*
 * Plays a scripted hour of autoplay against the simulated advert network and judges it from the
 * trace, one JSON object to a line. PlayHour returns the trace with the revenue text left in the
 * preferences; the test then walks the lines in order, pairing each failed load with the next load
 * request of the same kind and adding up the paid revenue to compare with the stored total.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"
#include "engine/storage/Preferences.h"
#include "publisher_sdk/AdImpressionTracker.h"
#include "publisher_sdk/AppLovinProvider.h"

namespace {

using nlohmann::json;
using Quillon::HyperCasual::AdImpressionTracker;
using Quillon::HyperCasual::AppLovinProvider;

struct HourOfAdverts {
    std::string trace;
    std::string storedRevenue;
};

// A simulated hour of autoplay with adverts at fill 0.3: loads fail often and are retried, and
// the autopilot closes each advert once its close control shows.
HourOfAdverts PlayHour() {
    std::string error;
    auto script = Salon::ScenarioScript::Parse(json::parse(R"({"seed": 9,
        "settings": {"adNetwork": {"fillRate": 0.3}},
        "steps": [{"autoplay": 3600}]})"),
                                               error);
    EXPECT_TRUE(script) << error;
    HourOfAdverts out;
    if (!script) return out;
    Salon::ScenarioConfig config;
    config.contentDirectory = std::filesystem::path(SALON_SOURCE_DIR) / "content";
    // The stored total has to be read while the runtime still exists, as PlayScenario hands back
    // no runtime. The script has a single step, so this sees the state at the end of the hour.
    config.afterStep = [&](Engine::Runtime& rt, size_t) {
        out.storedRevenue =
            rt.RequireSystem<Engine::StorageService>("the test").GetPreferences().GetString(
                AdImpressionTracker::LIFETIME_REVENUE_KEY);
    };
    std::ostringstream trace;
    const Salon::ScenarioResult result = Salon::PlayScenario(*script, config, trace);
    EXPECT_TRUE(result.ok) << result.error;
    out.trace = trace.str();
    return out;
}

TEST(AdvertsScenario, AnHourAtFill30RetriesEachFailureAtItsDelayAndTheTraceRevenueIsTheStoredTotal) {
    const HourOfAdverts hour = PlayHour();
    double revenue = 0;
    int paid = 0, shown = 0;
    struct Unit {
        int failures = 0;           // in a row
        // -1 means that no retry is awaited.
        double retryDue = -1;       // real time the next load is due after a failure
        int retriesChecked = 0;
    };
    std::map<std::string, Unit> units;  // by kind
    std::istringstream in(hour.trace);
    for (std::string line; std::getline(in, line);) {
        const json entry = json::parse(line);
        const std::string event = entry.at("event");
        if (event == "ad_network_callback") {
            const std::string callback = entry.at("callback");
            if (callback.ends_with("_revenue_paid")) {
                revenue += entry.at("revenue").get<double>();
                ++paid;
            }
            for (const char* kind : {"interstitial", "rewarded"}) {
                Unit& unit = units[kind];
                if (callback == std::string(kind) + "_load_failed") {
                    ++unit.failures;
                    // The delay depends on the number of failures in a row, so the count is raised
                    // first; a successful load sets it back to 0.
                    unit.retryDue = entry.at("real").get<double>() + AppLovinProvider::RetryDelay(unit.failures);
                } else if (callback == std::string(kind) + "_loaded") {
                    unit.failures = 0;
                } else if (callback == std::string(kind) + "_displayed") {
                    ++shown;
                }
            }
        } else if (event == "ad_network_request") {
            const std::string call = entry.at("call");
            for (const char* kind : {"interstitial", "rewarded"}) {
                Unit& unit = units[kind];
                // Loads that follow no failure, such as the first one, have no due time to be
                // checked against.
                if (call != std::string("load_") + kind || unit.retryDue < 0) continue;
                SCOPED_TRACE(line);
                // A retry can start just on a frame, so it may be off by one frame, 1/60 s; the
                // 0.002 leaves room for rounded times in the trace.
                EXPECT_NEAR(entry.at("real").get<double>(), unit.retryDue, 1.0 / 60 + 0.002);
                // Cleared once matched, so a later load is not measured against an old failure.
                unit.retryDue = -1;
                ++unit.retriesChecked;
            }
        }
    }
    EXPECT_GT(units["interstitial"].retriesChecked, 10);
    EXPECT_GT(units["rewarded"].retriesChecked, 2);  // a loaded video waits until the game asks for one
    EXPECT_GT(shown, 5);
    EXPECT_GT(paid, 5);
    // Compared as text through the tracker's own number format, so the sum must agree in each
    // digit that is stored.
    EXPECT_EQ(AdImpressionTracker::NumberText(revenue), hour.storedRevenue);

    EXPECT_EQ(PlayHour().trace, hour.trace);  // the same seed, the same trace
}

}  // namespace
