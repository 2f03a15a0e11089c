/*
 * Drives the canvas manager through a small scene and checks which canvas shows after each kind of
 * request. Tests load a scene under the name Level, let a step run the manager's start switch,
 * then send requests by direct call or button press. The outcome is read from the active state of
 * the registered canvases and from the text of their labels. A game over locks the manager, so the
 * order of requests decides most results here, and a test that needs an unlocked manager loads the
 * scene again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "salon/SalonComponents.h"
#include "screens/Appreciation.h"
#include "screens/CanvasEntity.h"
#include "screens/CanvasManager.h"
#include "tests/screens/ScreensTestWorld.h"
#include "tests/screens/LabelText.h"

namespace {

using namespace Tarvo::Tech;
using ScreensTesting::LogCapture;

constexpr const char* kShippedCanvases = R"({"objects": [{"template": "ScreenCanvases", "id": "canvases"}]})";

class CanvasManagerTest : public testing::Test {
protected:
    CanvasManagerTest() {
        Tarvo::Tech::RegisterSalonComponents(world.Runtime().Components());  // the game canvas shows the coin panel
        world.UseShippedTemplates(
            {"ScreenCanvases", "StartScreenCanvas", "GameSceneCanvas", "GameOverSuccessCanvas", "GameOverFailCanvas", "Coin"});
        // The same name under which the tests load their scene, and the one the reload test
        // expects to be active again after Next.
        world.SetBuildList({"Level"});
    }
    // The step runs the manager's start, which switches to the start screen. A test that has to
    // look at the time before that switch loads the scene itself and leaves this helper out.
    void LoadCanvases() {
        ASSERT_TRUE(world.fx.Load(kShippedCanvases, "Level")) << world.fx.Error();
        world.fx.Step();
    }
    CanvasManager& Manager() { return *CanvasManager::Instance(); }
    CanvasEntity& Entity(const char* objectName) { return *world.fx.Get<CanvasEntity>(objectName); }
    // The types of the canvases that show now.
    std::vector<CanvasType> Shown() {
        // Walks the manager's own list, so the result follows that order and leaves out canvases
        // the list doesn't hold. Comparing it with a one-element vector proves two things at once:
        // the expected canvas shows, and no other registered one does.
        std::vector<CanvasType> shown;
        for (auto& ref : Manager().m_CanvasEntities)
            if (ref->GetGameObject().ActiveInHierarchy()) shown.push_back(ref->GetCanvasType());
        return shown;
    }
    std::string TextOf(const char* objectName) { return Fixtures::LabelText(*world.fx.Get<Engine::Text>(objectName)); }
    void Press(const char* objectName) {
        std::vector<Engine::Button*> buttons;
        world.fx.Find(objectName)->GetComponentsInChildren(buttons);
        // The assertion leaves this helper when the count is not one, so the index below never
        // reads an empty list and a press is never ambiguous.
        ASSERT_EQ(buttons.size(), 1u) << objectName;
        buttons[0]->Press();
    }

    ScreensTesting::ScreensWorld world;
};

TEST_F(CanvasManagerTest, StartsOnTheStartScreenAloneAndThePlayButtonShowsTheGame) {
    ASSERT_TRUE(world.fx.Load(kShippedCanvases, "Level")) << world.fx.Error();
    // Before the first switch nothing shows, and the first switch has nothing to hide.
    EXPECT_EQ(Manager().CurrentCanvas(), nullptr);
    EXPECT_TRUE(Shown().empty());
    world.fx.Step();
    EXPECT_EQ(Shown(), std::vector{CanvasType::StartScreen});
    EXPECT_EQ(Manager().CurrentCanvas(), &Entity("Start Screen"));

    Press("Start Screen");
    // No step lies between the press and this check: the button switches the canvas within the
    // call.
    EXPECT_EQ(Shown(), std::vector{CanvasType::GameScene});
    EXPECT_FALSE(Manager().IsGameOver());
}

TEST_F(CanvasManagerTest, AFirstSwitchBeforeStartShowsItsCanvasAndStartThenShowsTheStartScreen) {
    ASSERT_TRUE(world.fx.Load(kShippedCanvases, "Level")) << world.fx.Error();
    // The scene is loaded but not yet stepped, so this request comes ahead of the start switch. It
    // takes effect at once, and the start screen still replaces it in the first step.
    Manager().SwitchCanvas(CanvasType::GameScene);
    EXPECT_EQ(Shown(), std::vector{CanvasType::GameScene});
    world.fx.Step();
    EXPECT_EQ(Shown(), std::vector{CanvasType::StartScreen});
}

TEST_F(CanvasManagerTest, AGameOverLocksTheCanvasAndTheFailScreenKeepsItsMessage) {
    LoadCanvases();
    // The first game over wins. The four requests after it, another game over, a plain switch, the
    // start button and a delayed switch, must all leave the fail screen and its message as they
    // are.
    Manager().SwitchCanvas(CanvasType::GameOverFailScreen, "Out of time!", 0);
    Manager().SwitchCanvas(CanvasType::GameOverSuccessScreen, "ignored", 50);
    Manager().SwitchCanvas(CanvasType::GameScene);
    Manager()._Handle_Button_Start();
    Manager().SwitchCanvasAfter(CanvasType::StartScreen, 0.1f);
    // Gives the 0.1 s request time to come due, so a delayed switch that got past the lock would
    // be visible by now.
    world.fx.Step(20);
    EXPECT_TRUE(Manager().IsGameOver());
    EXPECT_EQ(Shown(), std::vector{CanvasType::GameOverFailScreen});
    EXPECT_EQ(TextOf("Message"), "Out of time!");

    // The debug control passes the lock.
    Manager().TestCanvasChange(CanvasType::GameScene);
    EXPECT_EQ(Shown(), std::vector{CanvasType::GameScene});
}

TEST_F(CanvasManagerTest, ADelayedGameOverLocksAtOnceAndShowsAfterItsGameTime) {
    LoadCanvases();
    Manager().SwitchCanvasAfter(CanvasType::GameOverSuccessScreen, 1.f, "", 120);
    EXPECT_TRUE(Manager().IsGameOver());
    Manager().SwitchCanvas(CanvasType::GameScene);  // refused during the wait
    // Set after the request, so the running wait has to follow the clock. One second of game time
    // at scale 0.5 lasts 2 s, which puts 1.9 just before the switch and 2.05 just after it.
    world.Runtime().GetClock().SetTimeScale(0.5f);  // game time runs at half speed
    world.StepUntil(1.9);
    EXPECT_EQ(Shown(), std::vector{CanvasType::StartScreen});
    world.StepUntil(2.05);
    EXPECT_EQ(Shown(), std::vector{CanvasType::GameOverSuccessScreen});
    EXPECT_EQ(TextOf("Coin Value"), "120");
}

TEST_F(CanvasManagerTest, APendingSwitchStillRunsAfterALaterGameOver) {
    LoadCanvases();
    // Accepted while the game is still running. The lock is tested when a switch is requested and
    // not again when it comes due, so this one replaces the fail screen after 0.5 s.
    Manager().SwitchCanvasAfter(CanvasType::GameScene, 0.5f);
    Manager().SwitchCanvas(CanvasType::GameOverFailScreen, "Lost");
    EXPECT_EQ(Shown(), std::vector{CanvasType::GameOverFailScreen});
    world.fx.Step(40);
    EXPECT_EQ(Shown(), std::vector{CanvasType::GameScene});
}

TEST_F(CanvasManagerTest, TheCurrentCanvasIsNotRepainted) {
    LoadCanvases();
    Manager().TestCanvasChange(CanvasType::GameOverSuccessScreen);
    Manager().SwitchCanvas(CanvasType::GameOverSuccessScreen, "", 5);  // locks, but success is current
    EXPECT_EQ(TextOf("Coin Value"), "0");
    // Going away and back makes the success canvas paint again. The 5 from the refused repaint
    // must not turn up here.
    Manager().TestCanvasChange(CanvasType::GameScene);
    Manager().TestCanvasChange(CanvasType::GameOverSuccessScreen);
    EXPECT_EQ(TextOf("Coin Value"), "0");  // the debug control paints with no coins
}

TEST_F(CanvasManagerTest, TheSuccessScreenShowsItsCoinsAndPraisesEarlyLevelsWithAmazing) {
    struct Case {
        int level;
        bool alwaysAmazing;
    };
    for (Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{9, false}}) {
        SCOPED_TRACE(c.level);
        world.SetLevel(c.level);
        // Every round loads the scene anew, because the round before ended in a game over and its
        // locked manager would refuse the switch below.
        LoadCanvases();
        Appreciation& praise = *world.fx.Get<Appreciation>("Appreciation");
        EXPECT_FALSE(praise.GetGameObject().ActiveSelf());
        Manager().SwitchCanvas(CanvasType::GameOverSuccessScreen, "", 340);
        EXPECT_TRUE(praise.GetGameObject().ActiveInHierarchy());
        EXPECT_TRUE(world.fx.Find("Coin Effect")->ActiveInHierarchy());
        EXPECT_EQ(TextOf("Coin Value"), "340");
        const std::string word = TextOf("Appreciation");
        if (c.alwaysAmazing) {
            EXPECT_EQ(word, Appreciation::kEarlyLevelPraise);
        } else {
            // Later levels draw the word at random, so the check can only ask that it comes from
            // the list.
            EXPECT_NE(std::find(praise.m_Appreciations.begin(), praise.m_Appreciations.end(), word),
                      praise.m_Appreciations.end())
                << word;
        }
    }
}

TEST_F(CanvasManagerTest, LaterLevelsDrawEveryPraiseWord) {
    world.SetLevel(5);
    LoadCanvases();
    Appreciation& praise = *world.fx.Get<Appreciation>("Appreciation");
    std::set<std::string> seen;
    // With ten words drawn evenly, for example, the chance that a given one is missing after 400
    // draws is 0.9 to the power of 400, far below one in a billion. The size check also needs a
    // list without repeats, as the set keeps each word once.
    for (int i = 0; i < 400; ++i) seen.insert(praise.PickWord(5));
    EXPECT_EQ(seen.size(), praise.m_Appreciations.size());
}

TEST_F(CanvasManagerTest, NextReloadsTheSceneWithAFreshUnlockedManager) {
    LoadCanvases();
    Manager().SwitchCanvas(CanvasType::GameOverSuccessScreen, "", 10);
    // Kept for the comparison only and never dereferenced, since the reload replaces the manager
    // it points to.
    CanvasManager* old = &Manager();
    Press("Success Screen");
    world.fx.Step(2);
    ASSERT_NE(CanvasManager::Instance(), nullptr);
    EXPECT_NE(CanvasManager::Instance(), old);
    EXPECT_FALSE(Manager().IsGameOver());
    EXPECT_EQ(Shown(), std::vector{CanvasType::StartScreen});
    EXPECT_EQ(world.ActiveScene(), "Level");
}

TEST_F(CanvasManagerTest, DuplicateAndMissingCanvasTypesAreReported) {
    // Capturing begins before the load, so errors logged while the scene loads or starts are both
    // caught.
    LogCapture log;
    ASSERT_TRUE(world.fx.Load(R"({"objects": [
        {"name": "Manager", "components": [{"type": "CanvasManager", "m_CanvasEntities": [{"ref": "a"}, {"ref": "b"}]}]},
        {"id": "a", "name": "Start A", "components": [{"type": "CanvasEntity", "m_CanvasType": 0}]},
        {"id": "b", "name": "Start B", "components": [{"type": "CanvasEntity", "m_CanvasType": 0}]}]})",
                              "Level"))
        << world.fx.Error();
    world.fx.Step();
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"'Start A'", "'Start B'", "StartScreen"}));
    // Of two canvases with the same type, the one listed first is used and the later one is
    // switched off.
    EXPECT_EQ(Manager().CurrentCanvas(), world.fx.Get<CanvasEntity>("Start A"));
    EXPECT_FALSE(world.fx.Find("Start B")->ActiveSelf());

    // A type without a canvas logs an error and leaves the current canvas in place, so the screen
    // doesn't go blank.
    Manager().SwitchCanvas(CanvasType::GameScene);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"no canvas of type GameScene"}));
    EXPECT_EQ(Manager().CurrentCanvas(), world.fx.Get<CanvasEntity>("Start A"));
}

}  // namespace
