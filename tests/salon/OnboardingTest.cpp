/*
 * Plays the onboarding tutorial by moving a player onto its steps and sending events, then checks
 * the arrow, the hint overlay and the saved progress. Tutorial builds the scene; WalkInto drives
 * it, Pointed reads which step is shown, and Saved reads what reached the store. Progress is a
 * pair: the number of the next step, and a status that is false while a STOP step waits for an
 * event. Two Tutorials over the same data directory, one after the other, act out a restart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "foundation/DBManager.h"
#include "idle_arcade/CurrencyManager.h"
#include "engine/ui/Text.h"
#include "salon/OnboardingArrow.h"
#include "salon/OnboardingInteraction.h"
#include "salon/OnboardingManager.h"
#include "tests/salon/PlayerFloor.h"
#include "tests/screens/LabelText.h"

namespace {

using namespace PlayerTesting;
using Engine::Vector3;
using Step = OnboardingInteraction::OnboardingInteractionType;
using Event = OnboardingManager::CustomOnboardingTypes;

// The player and a tutorial of steps 3 units apart along +x.
class Tutorial {
public:
    // `configure` sets up each step before the manager first reads them.
    using Configure = std::function<void(OnboardingInteraction&, size_t)>;
    Tutorial(const std::filesystem::path& data, const std::vector<Step>& steps, const Configure& configure = {}) : run(data) {
        player = &run.MakePlayer({0, 0, -10});
        Engine::Runtime& rt = run.Runtime();
        Engine::GameObject& holder = rt.CreateGameObject("OnboardingManager");
        // The holder stays inactive while the manager's fields and steps are filled in, and is
        // switched on at the end. Otherwise the manager could start with an empty step list and
        // without its panel or arrow.
        holder.SetActive(false);
        manager = &holder.AddComponent<OnboardingManager>();
        manager->m_PlayerBodyTransform = player->GetGameObject();
        manager->m_OnboardingsPanel = rt.CreateGameObject("Panel");
        // Hidden to begin with, so a panel found active later was shown by the manager.
        manager->m_OnboardingsPanel->SetActive(false);
        // The label is a child of the panel and is not handed to the manager, which has to find it
        // there by itself.
        hint = &rt.CreateGameObject("Hint", manager->m_OnboardingsPanel.Get()).AddComponent<Engine::Text>();
        Engine::GameObject& arrow = run.Make("OnboardingArrow");
        manager->m_OnboardingArrow = arrow;
        for (size_t i = 0; i < steps.size(); ++i) {
            // Step i stands at x = 3 * (i + 1), so step 0 is at 3 and step 1 at 6. The player's
            // resting place at z = -10 is clear of them.
            Engine::GameObject& step = run.Make("OnboardingStep", {3.f * static_cast<float>(i + 1), 0, 0});
            step.GetComponent<OnboardingInteraction>()->m_InteractionType = steps[i];
            step.GetComponent<OnboardingInteraction>()->m_HintText = "hint " + std::to_string(i);
            // An empty function means the steps keep their defaults. The call comes after the type
            // and hint are set, so configure may override those too.
            if (configure) configure(*step.GetComponent<OnboardingInteraction>(), i);
            manager->m_OnboardingInteractions.emplace_back(&step);
        }
        holder.SetActive(true);
        run.RunFor(0.1);
    }

    OnboardingManager& Manager() { return *manager; }
    Engine::GameObject* Step(int i) { return manager->m_OnboardingInteractions[static_cast<size_t>(i)].Get(); }
    bool ArrowShown() { return manager->m_OnboardingArrow->ActiveSelf(); }
    // The step the arrow points at, -1 for none; only that step is active.
    int Pointed() {
        int active = -1, count = 0;
        // Counts the active steps as well as finding one, because two shown at once would be an
        // error even if the arrow pointed at the right one.
        for (size_t i = 0; i < manager->m_OnboardingInteractions.size(); ++i)
            if (manager->m_OnboardingInteractions[i]->ActiveSelf()) {
                active = static_cast<int>(i);
                ++count;
            }
        EXPECT_LE(count, 1) << "more than one step is shown";
        // During a wait, a delay or after the end there is nothing to point at, and the answer is
        // -1. Otherwise the arrow's target has to be the active step and the arrow itself visible,
        // so each call also checks that the three agree.
        if (!manager->CanPoint() || !manager->ArrowTarget()) return -1;
        EXPECT_EQ(manager->ArrowTarget(), Step(active));
        EXPECT_TRUE(ArrowShown());
        return active;
    }
    void WalkInto(int i) {
        // The player is placed on the step rather than walked there, with 0.1 s for the contact to
        // register. Moving back out afterwards makes the next call a new entry, even into the same
        // step. A whole call takes 0.2 s of game time, which the timed tests count in.
        player->GetTransform().SetPosition(Step(i)->GetTransform().Position());
        run.RunFor(0.1);
        player->GetTransform().SetPosition({0, 0, -10});
        run.RunFor(0.1);
    }
    OnboardingManager::Payload Saved() {
        // The fallback of -1 cannot be confused with real progress, which starts at 0, so it shows
        // that nothing has been written yet.
        return run.Salon().Manager<DBManager>().GetPayload(OnboardingManager::ONBOARDING_STATE_KEY,
                                                          OnboardingManager::Payload{-1, false});
    }

    PlayerRun run;
    PlayerController* player = nullptr;
    OnboardingManager* manager = nullptr;
    Engine::Text* hint = nullptr;
};

class Onboarding : public ::testing::Test {
protected:
    TempDir data{"onboarding-data"};
    // By index: 0 leads on at once, 1 leads on after a delay, 2 waits for an event, 3 leads on and
    // 4 waits again with no step behind it.
    const std::vector<Step> steps{Step::CONTINUE, Step::CONTINUE_DELAYED, Step::STOP, Step::CONTINUE, Step::STOP};
};

TEST_F(Onboarding, ANewGameShowsTheFirstStepAndContinueStepsLeadOn) {
    Tutorial t(data.Path(), steps);
    EXPECT_EQ(t.Pointed(), 0);
    EXPECT_TRUE(t.Manager().m_OnboardingsPanel->ActiveSelf());
    EXPECT_EQ(t.Saved().InteractionNumber, -1) << "nothing is written before the first step";

    t.WalkInto(1);
    EXPECT_EQ(t.Pointed(), 0) << "only the step pointed at counts";

    t.WalkInto(0);
    EXPECT_EQ(t.Pointed(), 1) << "CONTINUE leads on at once";
    EXPECT_EQ(t.Saved().InteractionNumber, 1);
    EXPECT_TRUE(t.Saved().InteractionStatus);

    t.WalkInto(1);
    EXPECT_EQ(t.Pointed(), -1) << "CONTINUE_DELAYED hides the arrow at once";
    EXPECT_FALSE(t.ArrowShown());
    // WalkInto has already used 0.2 s of the one-second delay, so this reaches about 0.8 s and
    // step 2 is still hidden. The next 0.3 s pass the second. The saved number stays at 1 until
    // the delay is over.
    t.run.RunFor(0.6);
    EXPECT_EQ(t.Pointed(), -1);
    EXPECT_EQ(t.Manager().CurrentState().InteractionNumber, 1);
    t.run.RunFor(0.3);
    EXPECT_EQ(t.Pointed(), 2) << "and shows the next step a second after the step was entered";

    EXPECT_EQ(t.run.Journal().Count("onboarding_step"), 2);
    EXPECT_EQ(t.run.Journal().Entries().back()["step"], 2);
    EXPECT_EQ(t.run.Journal().Entries().back()["status"], true);
}

TEST_F(Onboarding, AStopStepWaitsForItsEventWhichResumesTheTutorialOnce) {
    Tutorial t(data.Path(), steps);
    t.WalkInto(0);
    t.WalkInto(1);
    t.run.RunFor(1.0);
    t.WalkInto(2);
    EXPECT_EQ(t.Pointed(), -1);
    EXPECT_FALSE(t.Saved().InteractionStatus);
    // The number already names the step after the STOP, 3, while the false status says the
    // tutorial is still waiting to show it.
    EXPECT_EQ(t.Saved().InteractionNumber, 3);

    t.Manager().OnboardingCheck(Event::FIRST_COUNTER_INTERACTION);
    EXPECT_EQ(t.Pointed(), 3);
    EXPECT_EQ(t.run.Salon().Prefs().GetInt("FIRST_COUNTER_INTERACTION"), 1);

    t.WalkInto(3);
    t.WalkInto(4);
    EXPECT_EQ(t.Pointed(), -1) << "waiting again after the second STOP";
    // This event was spent on the first wait, so it cannot end the second. The unspent event sent
    // next can, but the number is then 5 and there are five steps, so nothing is shown.
    t.Manager().OnboardingCheck(Event::FIRST_COUNTER_INTERACTION);
    EXPECT_EQ(t.Pointed(), -1) << "an event resumes the tutorial only once";
    t.Manager().OnboardingCheck(Event::UPGRADE_BUILDING_1_UNLOCK);
    EXPECT_EQ(t.Pointed(), -1) << "past the last step nothing is shown";
}

TEST_F(Onboarding, TheOverlayNamesTheStepKeepsTheWordsOfAWaitAndGoesWhenTheTutorialEnds) {
    Tutorial t(data.Path(), {Step::CONTINUE, Step::STOP, Step::CONTINUE});
    const Engine::GameObject& panel = *t.Manager().m_OnboardingsPanel;
    EXPECT_EQ(t.Manager().m_HintLabel.Get(), t.hint) << "the panel's text is found when none is named";
    struct Moment {
        const char* what;
        int walkInto;  // -1: the event that ends the wait
        bool shown;
        const char* hint;
    };
    // The moments are played in order on one tutorial, each starting from the state the previous
    // one left. In the second, the arrow has gone but the panel stays up with the text of the STOP
    // step.
    const Moment moments[] = {
        {"the step pointed at", 0, true, "hint 1"},
        {"a wait keeps the words of the step that began it", 1, true, "hint 1"},
        {"the event shows the next step", -1, true, "hint 2"},
        {"past the last step the overlay goes", 2, false, ""},
    };
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(Fixtures::LabelText(*t.hint), "hint 0");
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        if (m.walkInto < 0) t.Manager().OnboardingCheck(Event::FIRST_COUNTER_INTERACTION);
        else t.WalkInto(m.walkInto);
        EXPECT_EQ(panel.ActiveSelf(), m.shown);
        EXPECT_EQ(Fixtures::LabelText(*t.hint), m.hint);
        EXPECT_EQ(t.Manager().CurrentHint(), m.hint);
    }
}

TEST_F(Onboarding, AnEventBeforeItsWaitOnlyWritesItsKey) {
    Tutorial t(data.Path(), steps);
    t.Manager().OnboardingCheck(Event::FIRST_COUNTER_INTERACTION);
    EXPECT_EQ(t.Pointed(), 0);
    EXPECT_TRUE(t.run.Salon().Prefs().HasKey("FIRST_COUNTER_INTERACTION"));
    t.WalkInto(0);
    t.WalkInto(1);
    t.run.RunFor(1.0);
    t.WalkInto(2);
    // The key written at the top of the test marks the event as used, although no wait was there
    // for it to end. A different event is needed to get from step 2 to step 3.
    t.Manager().OnboardingCheck(Event::FIRST_COUNTER_INTERACTION);
    EXPECT_EQ(t.Pointed(), -1) << "the event has been spent";
    t.Manager().OnboardingCheck(Event::UPGRADE_BUILDING_1_UNLOCK);
    EXPECT_EQ(t.Pointed(), 3);
}

// A cycle of steps: a STOP that waits for a repeatable event, then a step that leads back to it
// until the player holds the coin goal.
class OnboardingLoop : public Onboarding {
protected:
    const std::vector<Step> loop{Step::CONTINUE, Step::STOP, Step::CONTINUE, Step::CONTINUE};
    static void Configure(OnboardingInteraction& step, size_t i) {
        // Step 1 ends its wait only for a served customer. Step 2 leads back to step 1 while the
        // player has fewer than 20 coins. Steps 0 and 3 keep their defaults.
        if (i == 1) step.m_WaitFor = Event::CUSTOMER_SERVED;
        if (i != 2) return;
        step.m_RepeatFromStep = 1;
        step.m_RepeatUntilCoins = 20;
    }
    static void SetCoins(Tutorial& t, int coins) {
        t.run.Salon().Manager<CurrencyManager>().SetCurrencyCount(Currency::COINS, coins);
    }
};

TEST_F(OnboardingLoop, ARepeatableEventEndsOnlyItsOwnWaitAndTheLoopRunsUntilTheCoinGoal) {
    Tutorial t(data.Path(), loop, Configure);
    SetCoins(t, 0);
    t.WalkInto(0);
    // A second round is needed to show that the event still works after it has been used once; one
    // that was spent would leave the tutorial waiting here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        t.WalkInto(1);
        EXPECT_EQ(t.Pointed(), -1);
        t.Manager().OnboardingCheck(Event::UPGRADE_BUILDING_1_UNLOCK);
        EXPECT_EQ(t.Pointed(), -1) << "another event does not end a wait for a served customer";
        t.Manager().OnboardingCheck(Event::CUSTOMER_SERVED);
        EXPECT_EQ(t.Pointed(), 2) << "a served customer ends it, every time";
        EXPECT_FALSE(t.run.Salon().Prefs().HasKey("CUSTOMER_SERVED")) << "a repeatable event is never spent";
        t.WalkInto(2);
        EXPECT_EQ(t.Pointed(), 1) << "short of the coin goal the tutorial goes back round";
        EXPECT_EQ(t.Saved().InteractionNumber, 1);
    }
    // Exactly 20 coins meets the goal, so step 2 now leads to step 3 instead of back to 1.
    SetCoins(t, 20);
    t.WalkInto(1);
    t.Manager().OnboardingCheck(Event::CUSTOMER_SERVED);
    t.WalkInto(2);
    EXPECT_EQ(t.Pointed(), 3) << "with the goal in hand it leads on";
}

TEST_F(OnboardingLoop, ARestartDuringAWaitForARepeatableEventShowsItsStepAgain) {
    {
        Tutorial t(data.Path(), loop, Configure);
        t.WalkInto(0);
        t.WalkInto(1);
        EXPECT_EQ(t.Saved().InteractionNumber, 2);
        EXPECT_FALSE(t.Saved().InteractionStatus);
    }
    Tutorial t(data.Path(), loop, Configure);
    // The store says step 2, waiting, yet the new run goes back to step 1 and sets the status to
    // true. A STOP that names no event instead stays waiting after a restart, as the AfterAStop
    // case shows.
    EXPECT_EQ(t.Pointed(), 1) << "the player may have walked off: the arrow leads back to the chair";
    EXPECT_TRUE(t.Manager().CurrentState().InteractionStatus);
}

TEST_F(Onboarding, TheSecondBuildingOpeningAfterTheTutorialShowsItsHintOnce) {
    Tutorial t(data.Path(), {Step::CONTINUE});
    t.Manager().m_SecondBuildingHint = "desk";
    const Engine::GameObject& panel = *t.Manager().m_OnboardingsPanel;
    t.WalkInto(0);
    EXPECT_FALSE(panel.ActiveSelf());
    t.Manager().OnboardingCheck(Event::UPGRADE_BUILDING_2_UNLOCK);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(Fixtures::LabelText(*t.hint), "desk");
    EXPECT_EQ(t.Pointed(), -1) << "a hint, no step";
    // The hint has a time limit of its own, with no step to enter that would clear it; the extra
    // 0.1 s takes the run just past that limit.
    t.run.RunFor(t.Manager().m_LateHintSeconds + 0.1);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(Fixtures::LabelText(*t.hint), "");
    t.Manager().OnboardingCheck(Event::UPGRADE_BUILDING_2_UNLOCK);
    EXPECT_FALSE(panel.ActiveSelf()) << "said once";
}

TEST_F(Onboarding, AStepThatNamesAnEventAlreadySpentDoesNotWait) {
    // Naming the event makes the difference. A STOP without a named event goes on waiting after an
    // early event, but this one finds its event's key already spent and leads straight on.
    Tutorial t(data.Path(), {Step::STOP, Step::CONTINUE}, [](OnboardingInteraction& step, size_t i) {
        if (i == 0) step.m_WaitFor = Event::UPGRADE_BUILDING_1_UNLOCK;
    });
    t.Manager().OnboardingCheck(Event::UPGRADE_BUILDING_1_UNLOCK);
    t.WalkInto(0);
    EXPECT_EQ(t.Pointed(), 1) << "the chair that opens the building was bought before the step asked for it";
}

struct RestartCase {
    const char* name;
    std::vector<Step> steps;
    int walk;       // steps walked through before the restart
    bool resume;    // the awaited event fires before the restart
    int shownAfter;  // the step shown after the restart, -1 for none
};

class OnboardingRestart : public Onboarding, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(OnboardingRestart, ProgressIsResumedFromTheStore) {
    const RestartCase& c = GetParam();
    {
        Tutorial t(data.Path(), c.steps);
        for (int i = 0; i < c.walk; ++i) {
            t.WalkInto(i);
            // Long enough for a delayed step to finish, so the number of steps walked equals the
            // saved number.
            t.run.RunFor(1.0);
        }
        if (c.resume) t.Manager().OnboardingCheck(Event::FIRST_COUNTER_INTERACTION);
    }
    Tutorial t(data.Path(), c.steps);
    EXPECT_EQ(t.Pointed(), c.shownAfter);
    EXPECT_EQ(t.Manager().m_OnboardingsPanel->ActiveSelf(), c.shownAfter >= 0);
    EXPECT_EQ(t.Manager().CurrentState().InteractionNumber, c.walk);
    // No step shown can mean either waiting or finished, and the event tells them apart.
    // AfterAStop walked 3 of 4 steps, so step 3 appears; AfterTheLastStep walked 2 of 2, so
    // nothing does.
    if (c.shownAfter >= 0) return;
    t.Manager().OnboardingCheck(Event::FIRST_COUNTER_INTERACTION);
    const bool finished = c.walk >= static_cast<int>(c.steps.size());
    EXPECT_EQ(t.Pointed(), finished ? -1 : c.walk) << "the awaited event still resumes a waiting tutorial";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OnboardingRestart,
    ::testing::Values(
        RestartCase{"AfterThreeContinueSteps", {Step::CONTINUE, Step::CONTINUE, Step::CONTINUE, Step::CONTINUE}, 3, false, 3},
        RestartCase{"AfterAStop", {Step::CONTINUE, Step::CONTINUE, Step::STOP, Step::CONTINUE}, 3, false, -1},
        RestartCase{"AfterTheEventThatEndedTheWait", {Step::CONTINUE, Step::STOP, Step::CONTINUE}, 2, true, 2},
        RestartCase{"AfterTheLastStep", {Step::CONTINUE, Step::CONTINUE}, 2, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Onboarding, TheArrowStandsAtThePlayerAndTurnsTowardTheStep) {
    Tutorial t(data.Path(), steps);
    t.player->GetTransform().SetPosition({3, 0, -10});  // step 0 lies straight ahead along +z
    Engine::Transform& arrow = t.Manager().m_OnboardingArrow->GetTransform();
    // Facing directly away leaves a half turn to make: 180 / 500 = 0.36 s. After one step the
    // arrow still faces backwards, and the 0.4 s that follow are enough to finish.
    arrow.SetEulerAngles({0, 180, 0});
    t.run.Runtime().Step();
    EXPECT_NEAR((arrow.Position() - Vector3{3, 0, -10}).Magnitude(), 0.f, 1e-3f);
    EXPECT_LT(arrow.Forward().z, 0.f) << "it turns at 500 degrees a second, not at once";
    t.run.RunFor(0.4);
    EXPECT_NEAR(arrow.Forward().z, 1.f, 1e-3f);
}

}  // namespace
