/*
 * Builds salon maps with MapMaker and checks the tiles, zones, unlock states and walkable surface
 * that result. Two tests use the shipped content with a data folder of their own, one calling the
 * build steps by hand and one loading the whole scene. The others write small configurations into
 * the fixture's content folder, some of them broken, and expect an error that names the file at
 * fault. The last one follows an opened tile into the navigation mesh.
 */
#include <gtest/gtest.h>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/ServiceComponents.h"
#include "idle_arcade/IZoneItem.h"
#include "idle_arcade/IdleArcadePlayer.h"
#include "idle_arcade/UpgradeZone.h"
#include "salon/DustbinZone.h"
#include "salon/SalonChair.h"
#include "salon/SalonCounter.h"
#include "salon/StackCounterZone.h"
#include "tests/idle_arcade/MapTestWorld.h"
#include "tests/salon/SalonKinds.h"

namespace MapTesting {
namespace {

// Used as the content folder of a run, while a separate TempDir takes the run's data.
std::filesystem::path ShippedContent() { return std::filesystem::path(SALON_SOURCE_DIR) / "content"; }

class MapContentTest : public MapTest {};

TEST_F(MapContentTest, DefaultSalonMapHasItsStartingAreaServiceSpotsAndUpgradeBuildings) {
    TempDir data("map-shipped");
    MapRun run(ShippedContent(), data.Path(), 1.f / 60.f);
    RegisterKindsUpToSalon(run.Runtime().Components());  // the zone templates hold every kind
    Engine::GameObject& object = run.Runtime().CreateGameObject("Map");
    MapMaker& maker = object.AddComponent<MapMaker>();
    maker.m_MapObjectAsset = "Maps/SalonMap";
    // The steps depend on each other: the configuration must load before tiles can be generated
    // from it, and the reset and restore work on the generated tiles. The states checked below are
    // read after the restore.
    ASSERT_TRUE(maker.LoadMapObject()) << maker.LastError();
    ASSERT_TRUE(maker.GenerateFromMap()) << maker.LastError();
    maker.ResetToInitialState();
    maker.GetMapManager()->RestoreMapState();

    // Lower bounds here and for chairs let the map grow without breaking the test. The single
    // counters, the dustbin and the two buildings are exact.
    ASSERT_GE(maker.MapTilesOrdered().size(), 16u);
    // Names a zone by its dynamic type. A null or unlisted zone becomes "?", whose count must be
    // zero, so a new kind of zone in the map fails the test until it is named here.
    auto kindOf = [](IZoneItem* zone) -> std::string {
        if (dynamic_cast<Tarvo::Tech::SalonChair*>(zone)) return "Chair";
        if (dynamic_cast<Tarvo::Tech::SalonCounter*>(zone)) return "Counter";
        // The service is part of the name, so two counters for HAIRCUT and none for DYE would not
        // pass as one of each.
        if (auto* counter = dynamic_cast<Tarvo::Tech::StackCounterZone*>(zone))
            return "StackCounter " + std::string(Tarvo::Tech::kServiceTypeNames.ToName(counter->CounterServiceType()));
        if (dynamic_cast<Tarvo::Tech::DustbinZone*>(zone)) return "Dustbin";
        if (dynamic_cast<UpgradeZone*>(zone)) return "UpgradeBuilding";
        return "?";
    };
    std::map<std::string, int> kinds;
    for (auto& tile : maker.MapTilesOrdered())
        for (auto& zone : tile->ZoneItems) ++kinds[kindOf(zone.Get())];
    // Reading a missing key through operator[] gives 0, so an absent kind fails its comparison and
    // does not throw.
    EXPECT_GE(kinds["Chair"], 8);
    EXPECT_EQ(kinds["Counter"], 1);
    EXPECT_EQ(kinds["StackCounter HAIRCUT"], 1);
    EXPECT_EQ(kinds["StackCounter DYE"], 1);
    EXPECT_EQ(kinds["Dustbin"], 1);
    EXPECT_EQ(kinds["UpgradeBuilding"], 2);
    EXPECT_EQ(kinds["?"], 0);
    for (int tile : {5, 3}) {
        SCOPED_TRACE(tile);
        EXPECT_EQ(kindOf(maker.TileNumber(tile)->ZoneItems[0].Get()), "UpgradeBuilding");
        EXPECT_TRUE(maker.TileNumber(tile)->ZoneItems[0]->ZoneManualUnlock);
    }
    // Both stack counters are on offer for free from the start: a service without its items would hold a
    // chair for ever.
    for (int tile : {4, 8}) {
        IZoneItem& counter = *maker.TileNumber(tile)->ZoneItems[0];
        EXPECT_EQ(counter.CurrentState(), State::AVAILABLE_FOR_UNLOCK) << tile;
        ASSERT_TRUE(counter.UnlockTrigger) << tile;
        EXPECT_EQ(counter.UnlockTrigger->BaseUnlockCost, 0) << tile;
    }
    // The starting area is open with its counter, first chair and a stack counter on offer.
    int open = 0;
    // The comparison adds 1 for each open tile and 0 for the others.
    for (auto& tile : maker.MapTilesOrdered()) open += tile->CurrentState() == State::AVAILABLE;
    EXPECT_GE(open, 4);
    for (auto [tile, zone] : {std::pair{0, 0}, {1, 0}, {4, 0}}) {
        EXPECT_EQ(maker.TileNumber(tile)->CurrentState(), State::AVAILABLE);
        EXPECT_EQ(maker.TileNumber(tile)->ZoneItems[zone]->CurrentState(), State::AVAILABLE_FOR_UNLOCK);
    }
    // A manual zone stays hidden although the map is restored. ManualUnlock(5, 0) names tile 5 and
    // its first zone, and takes it straight to AVAILABLE without an offer in between.
    EXPECT_EQ(maker.TileNumber(5)->ZoneItems[0]->CurrentState(), State::HIDDEN);
    maker.GetMapManager()->ManualUnlock(5, 0);
    EXPECT_EQ(maker.TileNumber(5)->ZoneItems[0]->CurrentState(), State::AVAILABLE);
}

TEST_F(MapContentTest, SalonSceneBuildsTheMapWhenItLoads) {
    TempDir data("map-scene");
    MapRun run(ShippedContent(), data.Path(), 1.f / 60.f);
    RegisterKindsUpToSalon(run.Runtime().Components());  // the shipped scene holds every kind
    std::string error;
    ASSERT_TRUE(run.Runtime().Scenes().LoadSceneNow("Salon", &error)) << error;
    auto* maker = run.Runtime().FindObjectOfType<MapMaker>();
    ASSERT_NE(maker, nullptr);
    // No frame has run since the load, so the map must be built and restored by the time
    // LoadSceneNow returns.
    EXPECT_EQ(maker->LastError(), "");
    EXPECT_GE(maker->MapTilesOrdered().size(), 16u);
    ASSERT_NE(MapManager::Instance(), nullptr);
    EXPECT_TRUE(MapManager::Instance()->IsRestored());
    run.Step(2);
    EXPECT_GT(run.Runtime().GetSystem<Engine::NavigationSystem>()->PolygonCount(), 0);

    // A player walking from tile 1 towards tile 2 reaches that tile's trigger and buys it.
    MapTile& target = *maker->TileNumber(2);
    ASSERT_EQ(target.CurrentState(), State::AVAILABLE_FOR_UNLOCK);
    // The price is taken from the content, so changing it there does not break the test. Five
    // coins more than the price must leave exactly five, which shows that the tile was charged
    // once and in full.
    const int price = target.UnlockTrigger->BaseUnlockCost;
    run.SetCoins(price + 5);
    Engine::GameObject& player = run.Runtime().CreateGameObject("Player");
    player.GetTransform().SetPosition(maker->TileNumber(1)->GetTransform().Position());
    Engine::NavMeshAgent& agent = player.AddComponent<Engine::NavMeshAgent>();
    player.AddComponent<Engine::SphereCollider>().SetRadius(0.4f);
    // A kinematic body takes part in trigger contacts while the agent, not the physics forces,
    // moves it.
    player.AddComponent<Engine::Rigidbody>().SetKinematic(true);
    player.AddComponent<IdleArcadePlayer>();
    run.Step();
    for (int frame = 0; frame < 60; ++frame) {
        // Sixty moves of 0.2 ask for 12 units along z, from the centre of tile 1 towards tile 2.
        agent.Move({0, 0, 0.2f});
        run.Step();
    }
    // The wait grows with the price: a tile at 50 coins gets 52 frames, enough for a payment of
    // one coin a frame.
    run.Step(price + 2);
    EXPECT_EQ(target.CurrentState(), State::AVAILABLE);
    EXPECT_EQ(run.Coins(), 5);
}

TEST_F(MapContentTest, ABadMapPictureIsReportedByFileAtLoadAndBuildsNothing) {
    struct Case {
        const char* name;
        const char* texture;
        const char* mentions;  // part of the message: the file it is about
    };
    // The file exists under a picture's name but holds text, so finding it succeeds and reading it
    // as an image has to fail.
    WriteFile(m_Content.Path() / "resources/Maps/Garbage.png", "this is not a picture");
    const std::vector<Case> cases = {
        {"missing picture", "Maps/Nowhere", "Maps/Nowhere"},
        {"not a picture", "Maps/Garbage", "Maps/Garbage.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything except the texture comes from the valid test map, so the picture is the one
        // cause of the error.
        MapObject config = TestMap();
        config.MapTexture = c.texture;
        std::string error;
        ASSERT_TRUE(config.WriteFile(m_Content.Path() / "resources/Maps/Bad.json", error)) << error;
        WriteFile(
            m_Content.Path() / "scenes/Bad.json",
            R"({"objects": [{"name": "Map", "components": [{"type": "MapMaker", "m_MapObjectAsset": "Maps/Bad"}]}]})");
        // The capture starts before the run does, so errors logged while the scene loads are
        // caught too.
        ErrorCapture errors;
        StartFresh();
        // The scene itself must still load. The failure belongs to the map maker, which reports it
        // both in LastError and in the error log.
        ASSERT_TRUE(Run().Runtime().Scenes().LoadSceneNow("Bad", &error)) << error;
        Run().Step();
        auto* maker = Run().Runtime().FindObjectOfType<MapMaker>();
        ASSERT_NE(maker, nullptr);
        EXPECT_NE(maker->LastError().find(c.mentions), std::string::npos) << maker->LastError();
        EXPECT_NE(errors.Text().find(c.mentions), std::string::npos) << errors.Text();
        // Neither a parent object nor a tile may be left behind by the failed build.
        EXPECT_EQ(maker->TileParent(), nullptr);
        EXPECT_TRUE(maker->MapTilesOrdered().empty());
    }
}

TEST_F(MapContentTest, AMissingOrBrokenConfigurationIsReportedByFile) {
    // The first group has a cost but no "TileNumbers". The message must give the file, the list
    // with its index, and the missing key.
    WriteFile(m_Content.Path() / "resources/Maps/Broken.json",
              R"({"MapTexture": "Maps/Test", "TileUnlockSettings": [{"Cost": 3}]})");
    // The cost is the text "ten", two lists deep, so the message has to carry both indexes as well
    // as the expected type.
    WriteFile(m_Content.Path() / "resources/Maps/Mistyped.json",
              R"({"MapTexture": "Maps/Test", "ZoneSettings": [{"TileNumber": 2, "ZonesConfig": [{"Zone": "Z", "Cost": "ten"}]}]})");
    struct Case {
        const char* asset;
        const char* mentions;
    };
    for (const Case& c : {Case{"Maps/Absent", "Maps/Absent"},
                          Case{"Maps/Broken", "Broken.json, TileUnlockSettings[0]: \"TileNumbers\""},
                          Case{"Maps/Mistyped", "Mistyped.json, ZoneSettings[0], ZonesConfig[0]: \"Cost\": expected an integer"}}) {
        SCOPED_TRACE(c.asset);
        Start();
        MapMaker& maker = Run().Runtime().CreateGameObject("Map").AddComponent<MapMaker>();
        maker.m_MapObjectAsset = c.asset;
        // The load is called directly, without a scene, and must return false as well as set the
        // message.
        EXPECT_FALSE(maker.LoadMapObject());
        EXPECT_NE(maker.LastError().find(c.mentions), std::string::npos) << maker.LastError();
    }
}

TEST_F(MapContentTest, AnOpenedTileJoinsTheWalkableSurfaceAndAnAgentWalksOntoIt) {
    WriteFloor(2, 1);
    MapObject config = TestMap();
    config.TileUnlockSettings = {Group({1}, 1, 0)};
    config.TileToBeAvailableAtStart = {0};
    Start();
    MapMaker& maker = Run().Build(config);
    Engine::GameObject& walker = Run().Runtime().CreateGameObject("Walker");
    Engine::NavMeshAgent& agent = walker.AddComponent<Engine::NavMeshAgent>();
    agent.SetSpeed(6);
    Run().Step(2);
    auto* nav = Run().Runtime().GetSystem<Engine::NavigationSystem>();
    // Tile 1 lies one spacing along x from tile 0, where the walker stands at the origin.
    const Engine::Vector3 target{kSpacing, 0, 0};  // the centre of tile 1
    // While tile 1 is locked there is no walkable point within 0.5 of its centre. Without this
    // check, the success after unlocking would prove nothing.
    EXPECT_FALSE(nav->SamplePosition(target, 0.5f));

    // Fires the unlock directly, so no player or coins are needed.
    maker.TileNumber(1)->UnlockTrigger->TriggerUnlock();
    EXPECT_TRUE(nav->RebuildRequested());
    // Opening the tile leaves a rebuild request, and the new surface is there after the next step.
    // Sampling or setting the destination before that step would still meet the old mesh.
    Run().Step();
    ASSERT_TRUE(nav->SamplePosition(target, 0.5f));
    ASSERT_TRUE(agent.SetDestination(target));
    Run().Step(120);
    EXPECT_LT(Engine::Vector3::Distance(walker.GetTransform().Position(), target), 0.3f);
}

}  // namespace
}  // namespace MapTesting
