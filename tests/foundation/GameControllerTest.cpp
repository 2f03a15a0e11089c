/*
 * Exercises the game manager through real scene loads. A typical test sets a saved value, loads a
 * scene holding a GameController and then reads the built level, the preferences or the analytics
 * events. The saved level number can grow past the list, and the configuration built from it is
 * looped back into range. One controller persists across loads within a runtime, while fx.Start()
 * drops it, and the tests use this to tell kept state from saved state. The last tests cover the
 * debug log, which depends on the controller's constant.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FoundationFixture.h"
#include "foundation/BasicLevelObject.h"
#include "foundation/D.h"

using namespace Tarvo::Tech;

namespace {

// Null when there is no controller: unlike Instance, it creates none, so a check does not disturb
// what it measures.
GameController* Game() { return GameController::ExistingInstance(); }

// A fragment of component fields for ControllerScene; levels past 20 cycle through 2 to 20.
constexpr const char* LEVELS_20 = R"("m_LevelConfigs": "levels/Levels", "loopLevelsFrom": 2)";

class GameControllerTest : public testing::Test {
protected:
    void SetUp() override {
        fx.Start();
        fx.WriteLevels(20);
    }
    // The number is saved first because the controller reads it during the load. ASSERT_TRUE
    // returns from this helper alone, so a failed load does not end the calling test.
    void LoadAtLevel(int level) {
        fx.Prefs().SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, level);
        ASSERT_TRUE(fx.LoadScene("Game")) << fx.Error();
    }
    std::string BuiltLevel() const { return Game()->LevelConfig() ? Game()->LevelConfig()->Name() : "none"; }

    FoundationFixture fx;
};

}  // namespace

TEST_F(GameControllerTest, FreshInstallStartsAtLevelOneWithNoCoinsSoundAndVibrationOn) {
    ASSERT_TRUE(fx.Load("Game", ControllerScene(LEVELS_20))) << fx.Error();
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->CurrentLevelNumber(), 1);
    EXPECT_EQ(Game()->CoinCount(), 0);
    EXPECT_TRUE(Game()->CanPlaySound());
    EXPECT_TRUE(Game()->CanPlayHaptik());
    EXPECT_EQ(BuiltLevel(), "levels/Level1.json");
    EXPECT_EQ(fx.Progression("start"), std::vector<std::string>{"Level-1"});
}

TEST_F(GameControllerTest, LevelsPastTheLastConfigurationLoopFromTheLoopPoint) {
    fx.Write("scenes/Game.json", ControllerScene(LEVELS_20));
    struct Case {
        int saved;
        const char* built;
    };
    // The cycle is 19 levels long: 21 and 40 build Level2, 39 builds Level20.
    for (const Case& c : {Case{1, "levels/Level1.json"}, Case{20, "levels/Level20.json"}, Case{21, "levels/Level2.json"},
                          Case{39, "levels/Level20.json"}, Case{40, "levels/Level2.json"}}) {
        LoadAtLevel(c.saved);
        EXPECT_EQ(BuiltLevel(), c.built) << "saved level " << c.saved;
        // The saved number stays as it was; looping affects the choice of configuration alone.
        EXPECT_EQ(Game()->CurrentLevelNumber(), c.saved);
    }
}

TEST_F(GameControllerTest, OverrideLevelIsBuiltWithoutBeingSaved) {
    ASSERT_TRUE(fx.Load("Game", ControllerScene(std::string(LEVELS_20) + R"(, "overideLevelIndex": 7)"))) << fx.Error();
    EXPECT_EQ(BuiltLevel(), "levels/Level7.json");
    EXPECT_EQ(Game()->CurrentLevelNumber(), 7);
    // The current number is 7 in memory, but nothing is stored under the key.
    EXPECT_FALSE(fx.Prefs().HasKey(Constants::KEY_CURRENT_LEVEL_NULBER));
}

TEST_F(GameControllerTest, EachLoadReplacesTheLevelObjectAndSparesOthersThatShareItsName) {
    fx.Write("scenes/Game.json", ControllerScene(LEVELS_20));
    LoadAtLevel(1);
    // A persistent panel whose label is called "Level", as the upgrade panels' are.
    Engine::GameObject& panel = fx.Runtime().CreateGameObject("Panel");
    fx.Runtime().DontDestroyOnLoad(panel);
    Engine::GameObject& label = fx.Runtime().CreateGameObject("Level", &panel);
    // The Ref turns false once its object is destroyed, so the later check does not touch a dead
    // pointer.
    const Engine::Ref<Engine::GameObject> labelRef(&label);
    LoadAtLevel(2);
    LoadAtLevel(3);
    EXPECT_TRUE(labelRef) << "the label was taken for the level object";
    int roots = 0;
    // Parentless objects are counted, because the label under the panel bears the same name.
    fx.Runtime().ForEachObject([&](Engine::GameObject& g) { roots += !g.GetTransform().Parent() && g.Name() == "Level"; });
    EXPECT_EQ(roots, 1);
    EXPECT_EQ(BuiltLevel(), "levels/Level3.json");
}

TEST_F(GameControllerTest, LevelSettingsThatCannotResolveAreRejectedAtLoad) {
    struct Case {
        const char* fields;
        const char* named;
    };
    for (const Case& c : {Case{R"("overideLevelIndex": 5)", "m_LevelConfigs is empty"},
                          Case{R"("m_LevelConfigs": "levels/Levels", "loopLevelsFrom": 25)", "loopLevelsFrom is 25"},
                          Case{R"("m_LevelConfigs": "levels/Levels", "loopLevelsFrom": 0)", "loopLevelsFrom is 0"},
                          Case{R"("m_LevelConfigs": "levels/Levels", "overideLevelIndex": 0)", "overideLevelIndex is 0"}}) {
        // A restart per case removes the controller, which would otherwise survive and keep the
        // settings of the case before.
        fx.Start();
        LogCapture log;
        // Level 45 lies past the 20 configurations, so the loop point would be needed to resolve
        // it.
        fx.Prefs().SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 45);
        // Bad level settings do not fail the scene load: the reason is logged and no level is
        // built.
        ASSERT_TRUE(fx.Load("Game", ControllerScene(c.fields))) << fx.Error();
        EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"GameController", "rejected", c.named})) << c.fields;
        EXPECT_EQ(Game()->LevelConfig(), nullptr) << c.fields;
        EXPECT_EQ(Game()->CheckLevelSettings().find(c.named) != std::string::npos, true) << c.fields;
    }
}

TEST_F(GameControllerTest, LevelCompleteReportsAndOnlySuccessAdvancesTheLevel) {
    ASSERT_TRUE(fx.Load("Game", ControllerScene(LEVELS_20))) << fx.Error();
    Game()->LevelComplete(false);
    // A failed level is reported but keeps the number, so the same level comes up again.
    EXPECT_EQ(Game()->CurrentLevelNumber(), 1);
    EXPECT_EQ(fx.Progression("fail"), std::vector<std::string>{"Level-1"});

    Game()->LevelComplete(true);
    EXPECT_EQ(Game()->CurrentLevelNumber(), 2);
    EXPECT_EQ(fx.Prefs().GetInt(Constants::KEY_CURRENT_LEVEL_NULBER), 2);
    // The event names the level just finished, although the number has already moved on to 2.
    EXPECT_EQ(fx.Progression("complete"), std::vector<std::string>{"Level-1"});

    ASSERT_TRUE(fx.LoadScene("Game")) << fx.Error();
    EXPECT_EQ(BuiltLevel(), "levels/Level2.json");
    EXPECT_EQ(fx.Progression("start"), (std::vector<std::string>{"Level-1", "Level-2"}));
}

TEST_F(GameControllerTest, CoinsAreAnnouncedSavedAndReadBackAtTheNextLoad) {
    ASSERT_TRUE(fx.Load("Game", ControllerScene(LEVELS_20))) << fx.Error();
    std::vector<int> heard;
    auto sub = Game()->OnCoinUpdate.Subscribe([&](int coins) { heard.push_back(coins); });
    Game()->SetCoinCount(250);
    EXPECT_EQ(heard, std::vector<int>{250});
    EXPECT_EQ(fx.Prefs().GetInt(Constants::KEY_COIN_COUNT), 250);

    // Written past the controller, which last held 250, so reading 90 proves that a load fetches
    // the coins again.
    fx.Prefs().SetInt(Constants::KEY_COIN_COUNT, 90);
    ASSERT_TRUE(fx.LoadScene("Game"));
    EXPECT_EQ(Game()->CoinCount(), 90);

    fx.Start();  // made on demand after a restart, before any scene load
    EXPECT_EQ(GameController::Instance()->CoinCount(), 90);
}

TEST_F(GameControllerTest, VibrationSwitchStopsHapticsAndSurvivesARestart) {
    GameController::Instance()->PlayHaptic(Engine::HapticType::LightImpact);
    ASSERT_EQ(fx.Haptics().Played().Size(), 1u);

    GameController::Instance()->SetCanPlayHaptik(false);
    GameController::Instance()->PlayHaptic(Engine::HapticType::HeavyImpact);
    // Both kinds of haptic have to respect the switch, so the count stays at 1.
    GameController::Instance()->PlayTansientHaptic(0.5f, 0.5f);
    EXPECT_EQ(fx.Haptics().Played().Size(), 1u);

    fx.Start();
    EXPECT_FALSE(GameController::Instance()->CanPlayHaptik());
    EXPECT_TRUE(GameController::Instance()->CanPlaySound());
    GameController::Instance()->PlayHaptic(Engine::HapticType::LightImpact);
    // The new runtime has a new service whose record starts empty.
    EXPECT_EQ(fx.Haptics().Played().Size(), 0u);

    GameController::Instance()->SetCanPlayHaptik(true);
    GameController::Instance()->PlayTansientHaptic(0.3f, 0.7f);
    EXPECT_EQ(fx.Haptics().Played().Size(), 1u);
}

TEST_F(GameControllerTest, TargetFrameRateFollowsTheScreenBeforeTheFirstFrame) {
    auto& display = *fx.Runtime().GetSystem<Engine::DisplaySettings>();
    display.SetRefreshRate(90);
    ASSERT_TRUE(fx.Load("Game", ControllerScene(LEVELS_20))) << fx.Error();
    // The load leaves the target unset; the first Step then takes 90 from the display.
    EXPECT_EQ(display.TargetFrameRate(), Engine::DisplaySettings::UNSET_FRAME_RATE);
    fx.Runtime().Step();
    EXPECT_EQ(display.TargetFrameRate(), 90);
}

namespace {

// Records where the scene-loaded work falls among the scene's own handlers.
std::vector<std::string> g_Order;

// The override replaces the base handler without calling it, yet the level is still built, so the
// build does not depend on what HandleSceneLoad does.
class RecordingController : public GameController {
public:
    void HandleSceneLoad() override {
        g_Order.push_back("HandleSceneLoad level=" + std::to_string(CurrentLevelNumber()));
    }
};

// Awake and Start each note whether an object named Level exists at that moment, which places the
// build between them.
class OrderProbe : public Engine::Component {
public:
    void Awake() override { g_Order.push_back(std::string("Awake level built=") + Built()); }
    void Start() override { g_Order.push_back(std::string("Start level built=") + Built()); }

private:
    const char* Built() const { return GetRuntime().Find("Level") ? "yes" : "no"; }
};

}  // namespace

TEST_F(GameControllerTest, SceneLoadedWorkRunsAfterCreationHandlersAndBeforeFirstFrames) {
    // The subclass is registered as a type of its own, with the one inherited field that the scene
    // below sets.
    fx.Runtime().Components().Register<RecordingController>("RecordingController")
        .Field<LevelConfigList>("m_LevelConfigs", &GameController::m_LevelConfigs);
    fx.Runtime().Components().Register<OrderProbe>("OrderProbe");
    fx.Prefs().SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 3);
    // The list is global and may hold entries from an earlier run in the same process.
    g_Order.clear();
    ASSERT_TRUE(fx.Load("Game", R"({"objects": [
        {"name": "GameController", "components": [{"type": "RecordingController", "m_LevelConfigs": "levels/Levels"}]},
        {"name": "Probe", "components": [{"type": "OrderProbe"}]}]})"))
        << fx.Error();
    fx.Runtime().Step();
    EXPECT_EQ(g_Order, (std::vector<std::string>{"Awake level built=no", "HandleSceneLoad level=3",
                                                  "Start level built=yes"}));
}

TEST_F(GameControllerTest, SecondCopyInALaterSceneLeavesTheFirstInCharge) {
    ASSERT_TRUE(fx.Load("Game", ControllerScene(LEVELS_20))) << fx.Error();
    GameController* first = Game();
    // Level 21 tells the two apart: the first controller loops to 2, while the copy with loop
    // point 5 would build Level5.
    fx.Prefs().SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 21);
    ASSERT_TRUE(fx.Load("Other", ControllerScene(R"("loopLevelsFrom": 5, "m_LevelConfigs": "levels/Levels")")));
    fx.Runtime().Step();
    EXPECT_EQ(Game(), first);
    EXPECT_EQ(fx.Runtime().FindObjectsOfType<GameController>().size(), 1u);
    EXPECT_EQ(BuiltLevel(), "levels/Level2.json");
}

TEST_F(GameControllerTest, DisabledManagerStopsHandlingSceneLoads) {
    ASSERT_TRUE(fx.Load("Game", ControllerScene(LEVELS_20))) << fx.Error();
    Game()->SetEnabled(false);
    fx.Prefs().SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 5);
    ASSERT_TRUE(fx.LoadScene("Game"));
    // The load was ignored: the number is still 1 although 5 is saved.
    EXPECT_EQ(Game()->CurrentLevelNumber(), 1);
    Game()->SetEnabled(true);
    ASSERT_TRUE(fx.LoadScene("Game"));
    EXPECT_EQ(BuiltLevel(), "levels/Level5.json");
    EXPECT_EQ(fx.Progression("start"), (std::vector<std::string>{"Level-1", "Level-5"}));
}

TEST_F(GameControllerTest, BasicLevelReplacesTheLevelObjectWithPlacedAndBuiltCopies) {
    // Counts Build calls, so that a copy placed but not built, or built twice, shows up.
    struct CountingObject : BasicLevelObject {
        void Build(const GameConstant&) override { ++builds; }
        int builds = 0;
    };
    fx.Runtime().Components().Register<CountingObject>("CountingObject");
    fx.Write("templates/Ramp.json", R"({"name": "Ramp", "components": [{"type": "CountingObject"}]})");
    // The second entry leaves out turn, rotation and scale to check that they may be missing; its
    // scale then defaults to 1.
    fx.Write("levels/Ramps.json", R"({"type": "BasicLevelConfig", "LevelObjectConfigurations": [
        {"LevelObject": "Ramp", "turnDirection": "Left", "Position": [1, 0, 4], "Rotation": [0, 90, 0], "Scale": [2, 2, 2]},
        {"LevelObject": "Ramp", "Position": [0, 0, 8]}]})");
    ASSERT_TRUE(fx.Load("Game", ControllerScene(R"("m_OverrideLevelConfig": "levels/Ramps")"))) << fx.Error();
    // Loading twice checks that the second build replaces the first Level object and does not add
    // another.
    ASSERT_TRUE(fx.LoadScene("Game"));
    std::vector<Engine::GameObject*> roots;
    for (auto* g : fx.Runtime().Scenes().ActiveScene().RootObjects())
        if (g->Name() == "Level") roots.push_back(g);
    ASSERT_EQ(roots.size(), 1u);
    const auto& children = roots[0]->GetTransform().Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_NEAR(children[0]->GetTransform().Position().x, 1, 1e-5);
    EXPECT_NEAR(children[0]->GetTransform().EulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(children[0]->GetTransform().LocalScale().x, 2, 1e-6);
    EXPECT_NEAR(children[1]->GetTransform().LocalScale().x, 1, 1e-6);
    // The count is 1 after two loads because the copies themselves are new.
    EXPECT_EQ(children[0]->GetComponent<CountingObject>()->builds, 1);

    // A direct BuildLevel call, outside a scene load, must replace the old object too. The frame
    // that follows lets the replacement settle before the roots are counted.
    Game()->LevelConfig()->BuildLevel(Game()->GetGameConstant());
    fx.Runtime().Step();
    int levelRoots = 0;
    for (auto* g : fx.Runtime().Scenes().ActiveScene().RootObjects()) levelRoots += g->Name() == "Level";
    EXPECT_EQ(levelRoots, 1);
}

TEST_F(GameControllerTest, DebugLogNeverCreatesTheGameManager) {
    struct Zone {};
    LogCapture log;
    // With no controller there is no logging level to consult, so nothing is written and none is
    // made.
    D::Log(Zone{}, "Entering Idle State");
    EXPECT_EQ(GameController::ExistingInstance(), nullptr);
    EXPECT_EQ(fx.Runtime().Find("GameController"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameControllerTest, DebugLogWritesOnlyAtDebugLevel) {
    struct Zone {};
    fx.Write("config/Debug.json", R"({"LoggingLevel": "Debug"})");
    fx.Write("config/Quiet.json", R"({"LoggingLevel": 0})");
    ASSERT_TRUE(fx.Load("Game", ControllerScene(R"("m_GameConstant": "config/Debug")"))) << fx.Error();
    {
        LogCapture log;
        // With an object given, its name is put in front of the type name.
        D::Log(*fx.Runtime().Find("GameController"), Zone{}, "Interaction Zone Activated");
        D::Log(Zone{}, "Entering Idle State");
        EXPECT_TRUE(log.Has(Engine::LogLevel::Info, {"GameController--", "Zone -- Interaction Zone Activated"}));
        EXPECT_TRUE(log.Has(Engine::LogLevel::Info, {"Zone -- Entering Idle State"}));
    }
    // Restarting drops the controller that holds the Debug constant, so the Quiet file can take
    // effect.
    fx.Start();
    ASSERT_TRUE(fx.Load("Game", ControllerScene(R"("m_GameConstant": "config/Quiet")"))) << fx.Error();
    LogCapture log;
    D::Log(Zone{}, "Entering Idle State");
    EXPECT_TRUE(log.Lines().empty());
}
