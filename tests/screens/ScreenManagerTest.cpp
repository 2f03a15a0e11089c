/*
 * Tests ScreenManager's scene switches: the loading panel appears, a short real-time wait passes,
 * the scene loads and the panel goes away. The manager and the saved-data store are reached
 * through TarvoSDK, whose instance must survive the change of scene because the tests go on using
 * it afterwards. A subscription to the scene load event records what the store's file holds at
 * that moment, which shows whether a switch committed the data first.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/storage/FileStore.h"
#include "engine/storage/StorageWriter.h"
#include "engine/ui/Image.h"
#include "foundation/DBManager.h"
#include "foundation/TarvoSDK.h"
#include "screens/ScreenManager.h"
#include "ScreensTestWorld.h"

namespace {

using namespace Tarvo::Tech;

// The registry with the saved-data store and the shipped screen manager, and a marker object.
constexpr const char* kFirstScene = R"({"objects": [
    {"id": "sdk", "name": "TarvoSDK", "components": [{"type": "TarvoSDK"}],
     "children": [
       {"name": "DBManager", "components": [{"type": "DBManager"}]},
       {"template": "ScreenManager", "id": "screens"}]},
    {"name": "First Marker"}]})";
constexpr const char* kSecondScene = R"({"objects": [{"name": "Second Marker"}]})";

class ScreenManagerTest : public testing::Test {
protected:
    // Content and build list are in place before the load, and the order of the list gives "First"
    // index 0 and "Second" index 1. The subscription comes last, so the initial load is not
    // recorded.
    ScreenManagerTest() {
        world.UseShippedTemplates({"ScreenManager"});
        world.fx.WriteScene("Second", kSecondScene);
        world.SetBuildList({"First", "Second"});
        EXPECT_TRUE(world.fx.Load(kFirstScene, "First")) << world.fx.Error();
        // Every scene load reads the store's file as it is on disk at that moment.
        loaded = world.Runtime().Scenes().SceneLoaded.Subscribe([this](Engine::Scene&) {
            // Waits for pending writes to reach the file, which is then opened through a separate
            // store and writer. Reading the live store instead would also show values that were
            // never committed.
            world.Runtime().GetSystem<Engine::StorageService>()->Writer().Flush();
            Engine::StorageWriter reader;
            Engine::FileStore onDisk(world.data.Path() / DBManager::DB_FILE_NAME, reader);
            // The fallback of -1 tells a missing key from any count that was saved.
            savedAtLoad = onDisk.Load<int>("KEY_CHAIRS_UNLOCKED_COUNT", -1);
        });
    }
    ScreenManager& Screens() { return TarvoSDK::Instance()->GetManager<ScreenManager>(); }
    DBManager& Store() { return TarvoSDK::Instance()->GetManager<DBManager>(); }
    bool PanelShown() { return world.fx.Find("Loading Panel")->ActiveSelf(); }
    float BarFill() { return world.fx.Get<Engine::Image>("Loading Bar")->FillAmount(); }

    ScreensTesting::ScreensWorld world;
    // Declared after the world and so destroyed before it, which ends the subscription while the
    // runtime still exists.
    Engine::Subscription loaded;
    std::optional<int> savedAtLoad;
};

TEST_F(ScreenManagerTest, SwitchingSceneShowsThePanelUntilTheLoadCompletes) {
    struct Case {
        const char* what;
        bool byIndex;
        int savedAtLoad;  // -1: the store was not committed before the load
    };
    // Switching by index commits the store before the load, so the file holds 3. Switching by name
    // does not, so the key is still missing and -1 is read.
    for (Case c : {Case{"by build index", true, 3}, Case{"by name", false, -1}}) {
        SCOPED_TRACE(c.what);
        // The first round ends in "Second", so the next one has to go back before it can switch
        // again.
        if (world.ActiveScene() != "First") {
            ASSERT_TRUE(world.fx.LoadScene("First")) << world.fx.Error();
        }
        // Removes the 3 that the earlier round committed, which would otherwise hide a missing
        // commit. The recorded value is cleared as well, since going back to "First" also fires
        // the load event.
        Store().DeleteDB();
        Store().CommitDB();
        world.fx.Step();
        savedAtLoad.reset();
        Store().SetPayload("KEY_CHAIRS_UNLOCKED_COUNT", 3);
        // The payload is set but not committed, and flushing here shows that a flush alone does
        // not put it in the file.
        world.Runtime().GetSystem<Engine::StorageService>()->Writer().Flush();

        EXPECT_FALSE(PanelShown());
        const double start = world.Runtime().GetClock().UnscaledTime();
        if (c.byIndex) Screens().SwitchScene(1);
        else Screens().SwitchScene(std::string("Second"));
        EXPECT_TRUE(PanelShown());
        EXPECT_TRUE(Screens().IsSwitching());

        world.StepUntil(start + 0.09);  // the panel shows for a tenth of a real second first
        EXPECT_EQ(world.ActiveScene(), "First");
        EXPECT_TRUE(PanelShown());
        world.fx.Step(10);
        EXPECT_EQ(world.ActiveScene(), "Second");
        // An empty optional equals no number, not even -1, so this also proves that the load event
        // fired.
        EXPECT_EQ(savedAtLoad, c.savedAtLoad);
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(BarFill(), 0.f);
        EXPECT_FALSE(Screens().IsSwitching());
    }
}

TEST_F(ScreenManagerTest, TheDelayIsRealTimeAndASecondRequestDuringASwitchIsIgnored) {
    world.fx.Step();
    world.Runtime().GetClock().SetTimeScale(0);  // a paused game still switches
    ScreensTesting::LogCapture log;
    Screens().SwitchScene(1);
    // Had this request been accepted, the game would end on "First". It is dropped with a warning
    // and the running switch goes on to "Second".
    Screens().SwitchScene(0);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"switch to scene build index 0 is ignored"}));
    world.fx.Step(12);
    EXPECT_EQ(world.ActiveScene(), "Second");
    EXPECT_FALSE(PanelShown());
}

TEST_F(ScreenManagerTest, AFailedLoadHidesThePanelAndFreesTheManager) {
    world.fx.Step();
    // No scene has this name. The failure shows only after the wait, and the manager must then
    // hide the panel and clear its switching state, or later requests would be ignored.
    Screens().SwitchScene(std::string("Nowhere"));
    world.fx.Step(12);
    EXPECT_EQ(world.ActiveScene(), "First");
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Screens().IsSwitching());
}

}  // namespace
