#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "app/ArrowFollower.h"
#include "app/Autopilot.h"
#include "app/EngineSetup.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/ui/Text.h"
#include "fixtures/TempDir.h"
#include "salon/OnboardingInteraction.h"
#include "salon/OnboardingManager.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Tarvo::Tech::OnboardingInteraction;
using Tarvo::Tech::OnboardingManager;

using TempFolder = Fixtures::TempDir;

Salon::ScenarioConfig ShippedContent(const fs::path& data) {
    Salon::ScenarioConfig config;
    config.contentDirectory = fs::path(SALON_SOURCE_DIR) / "content";
    config.dataDirectory = data;
    return config;
}

std::string RunSalon(const std::string& args, int& status) {
    const std::string cmd = std::string(SALON_TEST_BINARY_DIR) + "/app/salon " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    status = WEXITSTATUS(pclose(pipe));
    return out;
}

// The game seconds of a summary field, -1 for "-".
double At(const std::string& text) { return text == "-" ? -1 : std::stod(text); }

// A player who does nothing but follow the arrow gets through the whole tutorial: a chair, the
// scissors, the counter, a served and paid customer, a chair bought with the payment, rounds of
// serving at both chairs until the third chair is paid for, and the style board it opens.
TEST(StrictFollower, FinishesTheTutorialFromAFreshSaveOnEverySeed) {
    for (const int seed : {1, 4, 9}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempFolder data;
        int status = 0;
        const std::string out = RunSalon("--headless --follow-arrow --quiet --seconds 300 --seed " + std::to_string(seed) +
                                             " --data-dir " + data.Path().string(),
                                         status);
        ASSERT_EQ(status, 0) << out;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(
            out, m,
            std::regex(R"(\nfollow-arrow coins_earned=\d+ coins_spent=\d+ balance=\d+ customers_served=(\d+) )"
                       R"(chairs_unlocked=(\d+) upgrades_bought=\d+ adverts_requested=\d+ triggers_fired=\d+ )"
                       R"(tutorial_step=(\d+)/(\d+) waiting=(\d) first_customer_served_at=(\S+) chair_bought_at=(\S+) )"
                       R"(tutorial_finished_at=(\S+))")))
            << out;
        const double served = At(m[6]), bought = At(m[7]), finished = At(m[8]);
        EXPECT_GE(served, 0) << "no customer served";
        EXPECT_LE(served, 30);
        EXPECT_GE(bought, 0) << "no chair bought";
        EXPECT_LE(bought, 180);
        EXPECT_GE(finished, 0) << "the tutorial is not finished";
        EXPECT_LE(finished, 180);
        EXPECT_EQ(std::stoi(m[2]), 3) << "the free chair and the two bought";
        EXPECT_EQ(m[3], m[4]) << "every step is done";
        EXPECT_EQ(m[5], "0");
    }
    TempFolder data;
    int status = 0;
    const std::string both = RunSalon("--headless --autoplay --follow-arrow --seconds 1 --data-dir " + data.Path().string(), status);
    EXPECT_NE(status, 0) << "one player at a time: " << both;
}

// Between its waits the game is played (by the autopilot); whenever the arrow shows, only the
// follower moves. Every wait is ended by play and the follower walks the rest to the end.
TEST(StrictFollower, FinishesTheTutorialWhenTheGameIsPlayedWhileItWaits) {
    TempFolder data;
    std::string error;
    auto runtime = Salon::CreateEngine(Engine::RuntimeConfig{.seed = 5,
                                                             .dataDirectory = data.Path(),
                                                             .contentDirectory = fs::path(SALON_SOURCE_DIR) / "content"},
                                       error);
    ASSERT_TRUE(runtime) << error;
    Engine::Runtime& rt = *runtime;
    rt.AddSystem<Engine::EventJournal>(rt).SetListener({}, false);
    auto& pilot = rt.AddSystem<Salon::Autopilot>();
    auto& follower = Salon::InstallArrowFollower(rt);
    ASSERT_TRUE(rt.Scenes().LoadSceneNow(0, &error)) << error;

    bool followerOnly = true, panelGone = false;
    while (rt.GetClock().Time() < 45 * 60) {
        const OnboardingManager* onboarding = OnboardingManager::Instance();
        if (onboarding && onboarding->IsFinished()) {
            panelGone = !onboarding->m_OnboardingsPanel->ActiveSelf();
            rt.Step();  // the follower notes the end at the start of a frame
            break;
        }
        // A delayed step hides the arrow for a second but is no wait for the game.
        const bool waiting = onboarding && !onboarding->CurrentState().InteractionStatus;
        if (waiting && pilot.GetMode() != Salon::Autopilot::Mode::Play) pilot.Play();
        if (!waiting && pilot.GetMode() == Salon::Autopilot::Mode::Play) pilot.Stop();
        // Only the follower walks into steps: the autopilot plays while none is shown.
        if (pilot.GetMode() == Salon::Autopilot::Mode::Play && onboarding && onboarding->CanPoint()) followerOnly = false;
        rt.Step();
    }
    EXPECT_GE(follower.Reached().tutorialFinished, 0) << follower.Line();
    EXPECT_TRUE(followerOnly);
    EXPECT_TRUE(panelGone) << "the overlay goes with the tutorial";
}

TEST(ShippedTutorial, EveryStepHasAHintAndTheOverlayShowsTheFirstOncePlayBegins) {
    std::string error;
    auto script = Salon::ScenarioScript::Parse(
        json{{"steps", json::array({{{"wait", 2}}, {{"tap", "Play Button"}}, {{"wait", 1}}})}}, error);
    ASSERT_TRUE(script) << error;
    TempFolder data;
    Salon::ScenarioConfig config = ShippedContent(data.Path());
    bool checked = false;
    config.afterStep = [&](Engine::Runtime&, size_t step) {
        const OnboardingManager* onboarding = OnboardingManager::Instance();
        ASSERT_NE(onboarding, nullptr);
        ASSERT_TRUE(onboarding->m_OnboardingsPanel);
        // The start screen's play button sits where the hint does: the hint waits for play.
        if (step == 0) {
            EXPECT_FALSE(onboarding->m_OnboardingsPanel->ActiveInHierarchy());
            return;
        }
        if (step != 2) return;
        ASSERT_NE(onboarding, nullptr);
        ASSERT_FALSE(onboarding->m_OnboardingInteractions.empty());
        for (size_t i = 0; i < onboarding->m_OnboardingInteractions.size(); ++i) {
            const Engine::GameObject* step = onboarding->m_OnboardingInteractions[i].Get();
            ASSERT_NE(step, nullptr) << "step " << i;
            const auto* interaction = step->GetComponent<OnboardingInteraction>();
            ASSERT_NE(interaction, nullptr) << step->Name();
            EXPECT_FALSE(interaction->m_HintText.empty()) << step->Name() << " has no hint";
        }
        ASSERT_TRUE(onboarding->m_OnboardingsPanel);
        EXPECT_TRUE(onboarding->m_OnboardingsPanel->ActiveInHierarchy());
        ASSERT_TRUE(onboarding->m_HintLabel);
        EXPECT_EQ(onboarding->m_HintLabel->m_Text, "Build your first chair");
        checked = true;
    };
    std::ostringstream trace;
    ASSERT_TRUE(Salon::PlayScenario(*script, config, trace).ok);
    EXPECT_TRUE(checked);
}

}  // namespace
