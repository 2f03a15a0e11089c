/*
 * Checks the state around play: the vibration and sound settings, the settings menu, the game
 * state, slow motion and the cheat menu. The tests build their objects in a SalonRun, inject
 * touches or keys or call the components directly, and step the runtime so that the input is
 * handled. AddControl covers the upper half of the screen, which gives the tests one point over
 * the UI and one off it. Timed tests depend on which clock they use: RunFor counts scaled seconds,
 * RunSeconds real ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Constants.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "salon/CheatMenuScroller.h"
#include "salon/CheatMenuSystem.h"
#include "salon/CheatMenuUI.h"
#include "salon/HaptikController.h"
#include "salon/SettingsHandler.h"
#include "tests/salon/SalonRun.h"
#include "tests/screens/LabelText.h"

namespace {

using namespace SalonTesting;

class PlayState : public ::testing::Test {
protected:
    // A full-screen UI control in the upper half of the screen: presses there are over the UI.
    static void AddControl(Engine::Runtime& rt) {
        Engine::GameObject& canvas = rt.CreateGameObject("Canvas");
        Engine::RectTransform::Require(canvas);
        canvas.AddComponent<Engine::Canvas>();
        Engine::GameObject& control = rt.CreateGameObject("Control", &canvas);
        // The anchors run from half height to the top across the full width. With a zero size
        // delta the control is exactly that area, whatever the screen size.
        Engine::RectTransform::Require(control).SetAnchors({0, 0.5f}, {1, 1});
        Engine::RectTransform::Require(control).m_SizeDelta = {};
        control.AddComponent<Engine::Image>();
    }
    // Screen y grows upward. The two points do their job when the middle of the screen lies
    // between 300 and 1500, so a change of the default size must keep to that.
    static constexpr Engine::Vector2 kOverUI{540, 1500};
    static constexpr Engine::Vector2 kOffUI{540, 300};

    SalonDirs dirs;
};

TEST_F(PlayState, VibrationSwitchSurvivesARestartAndSilencesHaptics) {
    {
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        EXPECT_TRUE(run.Manager<SettingsManager>().CanPlayHaptik()) << "a new install has vibration on";
        EXPECT_TRUE(run.Manager<SettingsManager>().CanPlaySound()) << "a new install has sound on";
        run.Manager<SettingsManager>().SetCanPlayHaptik(false);
    }  // ends without a focus loss or a commit of its own
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    EXPECT_FALSE(run.Manager<SettingsManager>().CanPlayHaptik());
    EXPECT_TRUE(run.Manager<SettingsManager>().CanPlaySound());
    run.Runtime().Step();
    // Both ways of asking for a vibration are tried, and neither may reach the haptics service
    // while the setting is off.
    run.Manager<HapticManager>().PlayHaptic(Engine::HapticType::LightImpact);
    run.Manager<HapticManager>().PlayTansientHaptic(1, 1);
    EXPECT_EQ(run.System<Engine::HapticsService>().Played().Size(), 0u);
}

TEST_F(PlayState, ToggleShowsItsSwitchAndWritesTheSettings) {
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    Engine::GameObject& toggleObject = run.Runtime().CreateGameObject("Vibration");
    Engine::GameObject& on = run.Runtime().CreateGameObject("On", &toggleObject);
    Engine::GameObject& off = run.Runtime().CreateGameObject("Off", &toggleObject);
    // The component is given no references and the children already exist, so it has to find its
    // On and Off objects itself. It takes its first state from the saved setting, which is on in a
    // new install.
    auto& toggle = toggleObject.AddComponent<HaptikController>();
    run.Runtime().Step();
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());

    toggle.toggle();
    EXPECT_FALSE(toggle.isVibrationOn);
    EXPECT_FALSE(run.Manager<SettingsManager>().CanPlayHaptik());
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());
}

TEST_F(PlayState, SettingsMenuOpensOnClickAndClosesOnATapOutsideTheUI) {
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    AddControl(run.Runtime());
    Engine::GameObject& menu = run.Runtime().CreateGameObject("Settings");
    Engine::GameObject& child = run.Runtime().CreateGameObject("Popup", &menu);
    auto& handler = menu.AddComponent<SettingsHandler>();
    // Adding the handler hides the popup at once, before a frame has run, so the menu does not
    // start open.
    EXPECT_FALSE(child.ActiveSelf());
    handler.OnClick();
    EXPECT_TRUE(child.ActiveSelf());

    auto& input = run.System<Engine::InputSystem>();
    input.InjectFingerDown(1, kOverUI);
    run.Runtime().Step();
    EXPECT_TRUE(handler.isSettingsOpen) << "a press on a control keeps it open";
    // Finger 1 is lifted and finger 2 goes down before the next frame, so the tap off the UI is a
    // new press and not the old one sliding away.
    input.InjectFingerUp(1, kOverUI);
    input.InjectFingerDown(2, kOffUI);
    run.Runtime().RunFrames(2);
    EXPECT_FALSE(handler.isSettingsOpen);
    EXPECT_FALSE(child.ActiveSelf());
}

TEST_F(PlayState, GameStateStartsOnATapOutsideTheUIAndCompletesTheLevel) {
    struct Case {
        const char* what;
        Engine::Vector2 tap;
        GameManager::GameState after;
    };
    const Case cases[] = {
        {"tap on the floor starts play", kOffUI, GameManager::GameState::START},
        {"tap on a control does not", kOverUI, GameManager::GameState::IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new run, so the first tap's START cannot carry over into the second
        // case.
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        AddControl(run.Runtime());
        auto& game = run.Runtime().CreateGameObject("GameManager").AddComponent<GameManager>();
        EXPECT_EQ(game.State(), GameManager::GameState::IDLE);
        run.System<Engine::InputSystem>().InjectFingerDown(1, c.tap);
        run.Runtime().Step();
        EXPECT_EQ(game.State(), c.after);
    }

    SalonRun run(dirs.data.Path(), dirs.content.Path());
    auto& game = run.Runtime().CreateGameObject("GameManager").AddComponent<GameManager>();
    game.PlayButton();
    EXPECT_EQ(game.State(), GameManager::GameState::START);
    // Compared with the number read just before, so the check does not depend on the level the run
    // begins with.
    const int level = GameController::Instance()->CurrentLevelNumber();
    game.LevelCompleteCall();
    EXPECT_EQ(game.State(), GameManager::GameState::COMPLETE);
    EXPECT_TRUE(game.m_LevelCompleteFlag);
    EXPECT_EQ(GameController::Instance()->CurrentLevelNumber(), level + 1);
}

TEST_F(PlayState, SlowMotionScalesTimeAndPhysicsStepThenResets) {
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    auto& time = run.Runtime().CreateGameObject("TimeManager").AddComponent<TimeManager>();
    run.Runtime().Step();
    const Engine::Clock& clock = run.Runtime().GetClock();
    const float baseStep = run.Runtime().Config().fixedDeltaTime;

    time.SlowTime(TimeManager::TimeManagerUsecase::HoldObject);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 0.4f);
    // The physics step shrinks by the same factor as time, which keeps the number of physics steps
    // per real second the same. With a base step of 0.02 it would be 0.008.
    EXPECT_FLOAT_EQ(clock.FixedDeltaTime(), baseStep * 0.4f);
    time.ResetTime();
    EXPECT_FLOAT_EQ(clock.TimeScale(), 1);
    EXPECT_FLOAT_EQ(clock.FixedDeltaTime(), baseStep);

    int firstCalls = 0, secondCalls = 0;
    // The slow-down lasts 0.3 scaled seconds. The first reset would come 0.3 s after this call,
    // but the second call, made at 0.2 s, moves the end to 0.5 s.
    time.SlowTimeFor(TimeManager::TimeManagerUsecase::HoldObject, [&] { ++firstCalls; });
    run.RunFor(0.2);  // scaled seconds
    time.SlowTimeFor(TimeManager::TimeManagerUsecase::HoldObject, [&] { ++secondCalls; });
    const double second = clock.Time();
    // Now 0.45 s after the first call: past its own end at 0.3 and before the new one at 0.5, so
    // time must still be slow. The loop below then steps up to the reset and gives up one second
    // after the second call, so a reset that never comes fails the test without hanging it.
    run.RunFor(0.25);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 0.4f) << "the second call replaced the first reset";
    while (clock.TimeScale() != 1 && clock.Time() - second < 1) run.Runtime().Step();
    EXPECT_NEAR(clock.Time() - second, 0.3, 0.02);
    // Replacing a slow-down also drops its callback; only the one from the second call runs, once.
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_FLOAT_EQ(clock.FixedDeltaTime(), baseStep);
}

TEST_F(PlayState, CheatMenuOpensOnlyAfterAFiveSecondHoldOnAControl) {
    struct Case {
        const char* what;
        Engine::Vector2 where;
        double holdSeconds;
        bool opens;
    };
    // The two holds on the control lie 0.2 s either side of the five-second mark. The last case is
    // longer than either but off the UI, so place is tested apart from time.
    const Case cases[] = {
        {"held 5.2 s on a control", kOverUI, 5.2, true},
        {"released at 4.8 s", kOverUI, 4.8, false},
        {"held 6 s off the UI", kOffUI, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        AddControl(run.Runtime());
        auto& cheats = run.Runtime().CreateGameObject("Cheats").AddComponent<CheatMenuSystem>();
        // An ASSERT, because the rest of the loop uses the menu that the component has to build
        // here for itself.
        ASSERT_TRUE(cheats.m_CheatCanvas) << "the menu is built when the scene names none";
        auto& input = run.System<Engine::InputSystem>();
        input.InjectFingerDown(1, c.where);
        run.Runtime().RunSeconds(c.holdSeconds);
        input.InjectFingerUp(1, c.where);
        run.Runtime().RunFrames(2);
        EXPECT_EQ(cheats.IsCheatMenuOpen(), c.opens);
        if (!c.opens) continue;
        cheats.CloseCheatMenu();
        EXPECT_FALSE(cheats.IsCheatMenuOpen());
    }
}

// A keyboard opens the menu at once and the back control (Escape) closes it and an open settings menu.
TEST_F(PlayState, F1OpensTheCheatMenuAtOnceAndEscapeClosesItAndTheSettings) {
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    auto& cheats = run.Runtime().CreateGameObject("Cheats").AddComponent<CheatMenuSystem>();
    Engine::GameObject& settingsObject = run.Runtime().CreateGameObject("Settings");
    run.Runtime().CreateGameObject("Popup", &settingsObject);
    auto& settings = settingsObject.AddComponent<SettingsHandler>();
    run.Runtime().Step();
    auto& input = run.System<Engine::InputSystem>();
    input.InjectKeyDown(Engine::InputSystem::Key::F1);
    run.Runtime().Step();
    EXPECT_TRUE(cheats.IsCheatMenuOpen());
    settings.OnClick();
    ASSERT_TRUE(settings.isSettingsOpen);
    // One press has to close both menus, the settings having been opened on top of the cheat menu.
    // The second press, with nothing open, shows that the key is not a toggle.
    input.InjectKeyDown(Engine::InputSystem::Key::Escape);
    run.Runtime().Step();
    EXPECT_FALSE(cheats.IsCheatMenuOpen());
    EXPECT_FALSE(settings.isSettingsOpen);
    input.InjectKeyDown(Engine::InputSystem::Key::Escape);
    run.Runtime().Step();
    EXPECT_FALSE(settings.isSettingsOpen) << "Escape closes; it never opens";
}

// Every control of the menu can be reached and read on any window from 320x240 up: the column
// fits the width, and what does not fit the height is reached by dragging.
TEST_F(PlayState, TheCheatMenuFitsEveryWindowAndScrollsWhenTooShort) {
    const Engine::Vector2 screens[] = {{320, 240}, {640, 480}, {1280, 720}, {720, 1280}, {1920, 1080}};
    for (Engine::Vector2 screen : screens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        // Set before the menu opens, so its first layout already uses this size.
        run.System<Engine::UISystem>().SetScreenSize(screen);
        auto& cheats = run.Runtime().CreateGameObject("Cheats").AddComponent<CheatMenuSystem>();
        cheats.OpenCheatMenu();
        run.Runtime().Step();
        auto* scroller = cheats.m_CheatCanvas->GetComponent<CheatMenuScroller>();
        ASSERT_NE(scroller, nullptr);
        // The scale may fall below m_MinScale only when the column would otherwise be wider than
        // the window. If the content were 800 wide, a 320 window would allow 0.4.
        EXPECT_GE(scroller->Scale(), std::min(scroller->m_MinScale, screen.x / scroller->m_ContentSize.x));
        auto& input = run.System<Engine::InputSystem>();
        // Drag up from the middle until the column's end shows.
        const Engine::Vector2 middle{screen.x / 2, screen.y / 2};
        input.InjectFingerDown(7, middle);
        // Each frame moves the finger 20 units further up, for at most 40 frames or 800 units.
        // Where the column already fits, there is nothing to scroll and the loop does not run.
        for (int i = 1; i <= 40 && scroller->Scroll() < scroller->MaxScroll(); ++i) {
            input.InjectFingerMove(7, {middle.x, middle.y + static_cast<float>(i) * 20});
            run.Runtime().Step();
        }
        input.InjectFingerUp(7, middle);
        run.Runtime().Step();
        EXPECT_FLOAT_EQ(scroller->Scroll(), scroller->MaxScroll());
        std::vector<Engine::Button*> buttons;
        cheats.m_CheatCanvas->GetComponentsInChildren<Engine::Button>(buttons);
        for (Engine::Button* button : buttons) {
            // Buttons are checked for width alone, since in a short window the upper ones have
            // been scrolled out of view by now. The half unit allows for rounding. Height is
            // checked only for the close button, the last in the column.
            const Engine::UIRect r = button->GetGameObject().GetComponent<Engine::RectTransform>()->GetWorldRect(screen);
            EXPECT_GE(r.x, -0.5f) << button->GetGameObject().Name();
            EXPECT_LE(r.x + r.width, screen.x + 0.5f) << button->GetGameObject().Name();
        }
        const Engine::UIRect close =
            cheats.m_CheatCanvas->GetComponentInChildren<CheatMenuUI>(true)->m_CloseButton->GetGameObject()
                .GetComponent<Engine::RectTransform>()->GetWorldRect(screen);
        EXPECT_GE(close.y, -0.5f) << "the last control is on screen once scrolled to the end";
        EXPECT_LE(close.y + close.height, screen.y + 0.5f);
    }
}

TEST_F(PlayState, CheatMenuSlowMotionDoesNotStretchTheHold) {
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    AddControl(run.Runtime());
    auto& cheats = run.Runtime().CreateGameObject("Cheats").AddComponent<CheatMenuSystem>();
    // At this scale 5.2 real seconds are just 2.08 scaled ones, well short of five, so the menu
    // opens only if the hold is measured in real time.
    run.Runtime().GetClock().SetTimeScale(0.4f);
    run.System<Engine::InputSystem>().InjectFingerDown(1, kOverUI);
    run.Runtime().RunSeconds(5.2);  // real seconds
    EXPECT_TRUE(cheats.IsCheatMenuOpen());
}

TEST_F(PlayState, CheatMenuOverridesAndClearsTheFrameworkPreferences) {
    // The level files must exist before the run starts and the menu lists them. Their contents do
    // not matter here, only that there are two.
    dirs.content.Write("resources/Tarvo/Levels/Level1.json", R"({"LevelObjectConfigurations": []})");
    dirs.content.Write("resources/Tarvo/Levels/Level2.json", R"({"LevelObjectConfigurations": []})");
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    auto& cheats = run.Runtime().CreateGameObject("Cheats").AddComponent<CheatMenuSystem>();
    cheats.m_CheatCanvas->SetActive(true);
    run.Runtime().Step();
    auto* ui = cheats.m_CheatCanvas->GetComponent<CheatMenuUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->m_LevelDropdown->m_Options.size(), 3u) << "the none entry and two levels";

    // The dropdown still stands on its first entry, which is no level, so the menu asks for a
    // choice and stores nothing.
    ui->OverrideLevel();
    EXPECT_EQ(Fixtures::LabelText(*ui->m_EventLogger), "cheat_select_level");
    EXPECT_FALSE(run.Prefs().HasKey(Constants::KEY_OVERRIDE_LEVEL_STRING));

    // Two presses reach entry 2. The none entry takes index 0, so entry 2 of the dropdown is
    // m_LevelConfigs[1].
    ui->m_LevelDropdown->m_NextButton->Press();
    ui->m_LevelDropdown->m_NextButton->Press();
    ui->OverrideLevel();
    const std::string chosen = ui->m_LevelConfigs[1]->Name();
    EXPECT_EQ(run.Prefs().GetString(Constants::KEY_OVERRIDE_LEVEL_STRING), chosen);
    EXPECT_EQ(Fixtures::LabelText(*ui->m_EventLogger), "cheat_override_set(" + chosen + ")");
    // A second menu in the same run has to take its selection from the stored override, as it
    // shares no state with the first dropdown.
    auto& later = run.Runtime().CreateGameObject("LaterCheats").AddComponent<CheatMenuSystem>();
    later.m_CheatCanvas->SetActive(true);
    run.Runtime().Step();
    EXPECT_EQ(later.m_CheatCanvas->GetComponent<CheatMenuUI>()->m_LevelDropdown->Value(), 2)
        << "a new menu preselects the saved override";

    // Two kinds of coin count are stored before clearing. The button removes this one along with
    // the level override, while the balance of 9 kept by CurrencyManager under its own key has to
    // survive.
    run.Prefs().SetInt(Constants::KEY_COIN_COUNT, 7);
    run.Manager<CurrencyManager>().SetCurrencyCount(Currency::COINS, 9);
    ui->m_ClearButton->Press();
    EXPECT_EQ(Fixtures::LabelText(*ui->m_EventLogger), "cheat_preferences_cleared");
    EXPECT_FALSE(run.Prefs().HasKey(Constants::KEY_COIN_COUNT));
    EXPECT_FALSE(run.Prefs().HasKey(Constants::KEY_OVERRIDE_LEVEL_STRING));
    EXPECT_EQ(run.Prefs().GetInt(CurrencyManager::KeyFor(Currency::COINS)), 9) << "the salon's balance stays";
}

}  // namespace
