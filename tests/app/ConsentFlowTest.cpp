/*
 * Plays short scenarios across a restart and checks how often the privacy popup appears and which
 * consent status remains. A case turns into a script of a wait, an optional answer, a restart and
 * another wait. A callback records the analytics consent after each step, and the trace supplies
 * the event counts, so the two can be compared with the case's expectations.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "core/Core.h"
#include "core/IConsentService.h"
#include "engine/core/Runtime.h"
#include "fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Vestra::Privacy::ConsentStatus;
using Vestra::Privacy::ConsentType;

// Expects one JSON object per line, since a line that does not parse throws. Objects without an
// event count as the empty name, and an empty trace gives 0.
int Count(const std::string& trace, const std::string& event) {
    int n = 0;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (json::parse(line).value("event", "") == event) ++n;
    return n;
}

TEST(ConsentFlow, AFreshGameAsksOnceAndNeverAgainAfterARestart) {
    struct Case {
        const char* what;
        json settings;
        json answer;  // a step that acknowledges the popup, or null
        ConsentStatus expected;
        int shown;    // privacy popups over both launches
    };
    const Case cases[] = {
        {"headless: acknowledged by the setting's default", json::object(), nullptr, ConsentStatus::Granted, 1},
        // The player backs out and never acknowledges: nothing is granted, and the next launch asks again.
        {"backed out of by the setting", {{"consent", {{"answer", "denied"}}}}, nullptr, ConsentStatus::Unknown, 2},
        {"acknowledged by a tap", {{"consent", {{"answer", "ask"}}}}, {{"consent", "granted"}}, ConsentStatus::Granted,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixtures::TempDir data("consent-flow");
        Salon::ScenarioConfig config;
        config.contentDirectory = fs::path(SALON_SOURCE_DIR) / "content";
        config.dataDirectory = data.Path();
        std::vector<ConsentStatus> analytics;  // after each step
        config.afterStep = [&](Engine::Runtime&, size_t) {
            // Looked up again at each step instead of being kept, because a restart lies between
            // the steps. A missing service is recorded as Unknown.
            auto* consent = Vestra::Core::GetService<Vestra::Privacy::IConsentService>();
            analytics.push_back(consent ? consent->GetConsentStatus(ConsentType::Analytics) : ConsentStatus::Unknown);
        };
        json steps = json::array({{{"wait", 1}}});
        // With an answer the script has four steps, otherwise three; the recorded statuses must
        // match that number.
        if (!c.answer.is_null()) steps.push_back(c.answer);
        steps.push_back({{"restart", true}});
        steps.push_back({{"wait", 1}});
        std::string error;
        auto script = Salon::ScenarioScript::Parse({{"settings", c.settings}, {"steps", steps}}, error);
        ASSERT_TRUE(script) << error;
        std::ostringstream trace;
        const Salon::ScenarioResult result = Salon::PlayScenario(*script, config, trace);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(Count(trace.str(), "privacy_popup"), c.shown);
        // Backing out shows the popup without a closed event, so the event is expected just where
        // consent ends up granted.
        EXPECT_EQ(Count(trace.str(), "privacy_popup_closed"), c.expected == ConsentStatus::Granted ? 1 : 0);
        // Fatal on mismatch, because the checks below index from both ends: the second last entry
        // belongs to the restart step and the last to the final wait.
        ASSERT_EQ(analytics.size(), steps.size());
        if (!c.answer.is_null()) {
            EXPECT_EQ(analytics.front(), ConsentStatus::Unknown);  // the popup waits
        }
        EXPECT_EQ(analytics.back(), c.expected);
        EXPECT_EQ(analytics[analytics.size() - 2], c.expected);  // before and after the restart
        // The second launch reads the device's setting again.
        const std::string afterRestart = trace.str().substr(trace.str().find("\"restart\""));
        // The cut above starts in the middle of the restart line, which is no longer valid JSON;
        // skipping to the next line leaves whole objects to parse.
        EXPECT_GE(Count(afterRestart.substr(afterRestart.find('\n') + 1), "advertising_id_answer"), 1);
    }
}

}  // namespace
