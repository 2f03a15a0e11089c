/*
 * Checks that a picture and a MapObject config become a linked, numbered and priced map. Each test
 * writes a picture, starts a world and has MapMaker build tiles, walls, zone items and unlock
 * triggers, then inspects them through the maker. Later tests fire triggers to follow the states
 * from hidden through offered to open, or move objects and read them back into the config. Tile
 * numbers tie it together, since zone settings, unlock groups and start lists all refer to tiles
 * by number.
 */
#include <gtest/gtest.h>

#include <set>

#include "idle_arcade/IZoneItem.h"
#include "idle_arcade/UnlockUI.h"
#include "tests/idle_arcade/MapTestWorld.h"
#include "tests/screens/LabelText.h"

namespace MapTesting {
namespace {

class MapBuilderTest : public MapTest {};

std::vector<int> Ids(const std::vector<Engine::Ref<IZoneItem>>& zones) {
    std::vector<int> ids;
    for (auto& z : zones) ids.push_back(z->ItemId);
    return ids;
}

// Numbers run along y first: without gaps a tile's number is x * height + y, so pixel (2, 1) in a
// picture two high is 2 * 2 + 1 = 5. Up and Down step through x, Left and Right through y. Tile 3
// at (1, 1) thus has 1 above, 5 below, 2 to the left and nothing to the right.
TEST_F(MapBuilderTest, ThreeByTwoPictureNumbersColumnByColumnAndLinksNeighbours) {
    WriteFloor(3, 2);
    MapMaker& maker = Start().Build(TestMap());
    ASSERT_EQ(maker.MapTilesOrdered().size(), 6u);
    struct Case {
        int x, y, number, up, down, left, right;  // -1: no neighbour on that side
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0, -1, 2, -1, 1}, {0, 1, 1, -1, 3, 0, -1}, {1, 0, 2, 0, 4, -1, 3},
                                          {1, 1, 3, 1, 5, 2, -1}, {2, 0, 4, 2, -1, -1, 5}, {2, 1, 5, 3, -1, 4, -1}}) {
        SCOPED_TRACE(testing::Message() << "pixel (" << c.x << ", " << c.y << ")");
        MapTile* tile = maker.TileAt(c.x, c.y);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->ItemId, c.number);
        EXPECT_EQ(maker.TileNumber(c.number), tile);
        // Turns an empty link into -1, so absent neighbours compare like the others.
        auto id = [](const Engine::Ref<MapTile>& t) { return t ? t->ItemId : -1; };
        EXPECT_EQ(id(tile->Neighbours.Up), c.up);
        EXPECT_EQ(id(tile->Neighbours.Down), c.down);
        EXPECT_EQ(id(tile->Neighbours.Left), c.left);
        EXPECT_EQ(id(tile->Neighbours.Right), c.right);
        // Walls exactly where a side has no neighbour.
        EXPECT_EQ(bool(tile->BoundaryRefs.UBoundary), c.up < 0);
        EXPECT_EQ(bool(tile->BoundaryRefs.DBoundary), c.down < 0);
        EXPECT_EQ(bool(tile->BoundaryRefs.LBoundary), c.left < 0);
        EXPECT_EQ(bool(tile->BoundaryRefs.RBoundary), c.right < 0);
        // The picture's y runs along world z, not upwards.
        EXPECT_EQ(tile->GetTransform().LocalPosition(), Engine::Vector3(kSpacing * c.x, 0, kSpacing * c.y));
    }
    MapTile* corner = maker.TileAt(0, 0);
    EXPECT_EQ(corner->BoundaryRefs.LBoundary->Name(), "L-Boundary");
    // Left lies towards negative z and Up towards negative x, each half a spacing from the tile's
    // centre. The Up wall is turned a quarter circle to run along z.
    EXPECT_EQ(corner->BoundaryRefs.LBoundary->GetTransform().LocalPosition(), Engine::Vector3(0, 0, -0.5f * kSpacing));
    EXPECT_EQ(corner->BoundaryRefs.UBoundary->GetTransform().LocalPosition(), Engine::Vector3(-0.5f * kSpacing, 0, 0));
    EXPECT_NEAR(corner->BoundaryRefs.UBoundary->GetTransform().LocalEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(maker.GetMapManager()->MapTiles.size(), 6u);
}

// The match is exact in all four channels, alpha included; a single step off already leaves a gap.
TEST_F(MapBuilderTest, PixelsThatAreTransparentOrOfAnotherColourMakeNoTile) {
    struct Case {
        const char* name;
        uint32_t middle;
    };
    for (const Case& c : {Case{"transparent", 0x33669900u}, Case{"one step off in blue", 0x33669AFFu},
                          Case{"one step off in alpha", 0x336699FEu}}) {
        SCOPED_TRACE(c.name);
        WritePicture(3, 1, {kFloor, c.middle, kFloor});
        MapMaker& maker = StartFresh().Build(TestMap());
        ASSERT_EQ(maker.MapTilesOrdered().size(), 2u);
        EXPECT_EQ(maker.TileAt(1, 0), nullptr);
        // Numbers are given only to tiles that exist, so the tile after the gap is 1 and not 2.
        EXPECT_EQ(maker.TileAt(2, 0)->ItemId, 1);
        // The gap's neighbours are walled on its side.
        EXPECT_TRUE(maker.TileAt(0, 0)->BoundaryRefs.DBoundary);
        EXPECT_TRUE(maker.TileAt(2, 0)->BoundaryRefs.UBoundary);
    }
}

TEST_F(MapBuilderTest, ZoneItemsAreNumberedAcrossTilesAndPricedByTheirConfig) {
    WriteFloor(3, 2);
    MapObject config = TestMap();
    auto zone = [](int cost, bool manual = false) { return ZoneConfig{"T_Zone", cost, {1, 0, 0}, {0, 90, 0}, manual}; };
    // Tile 5 is listed before tile 3 on purpose. Zone numbers follow tile order, not config order,
    // so tile 3 gets 0 and 1 and tile 5 gets 2 and 3.
    config.ZoneSettings = {{5, {zone(30), zone(40, true)}}, {3, {zone(10), zone(0)}}};
    MapMaker& maker = Start().Build(config);
    EXPECT_EQ(Ids(maker.TileNumber(3)->ZoneItems), (std::vector<int>{0, 1}));
    EXPECT_EQ(Ids(maker.TileNumber(5)->ZoneItems), (std::vector<int>{2, 3}));
    IZoneItem& priced = *maker.TileNumber(5)->ZoneItems[0];
    EXPECT_EQ(priced.UnlockTrigger->BaseUnlockCost, 30);
    EXPECT_EQ(Fixtures::LabelText(*priced.UnlockUI->CoinTMP), "30");
    // A free pad says so instead of a price of nothing, without the coin beside it.
    IZoneItem& free = *maker.TileNumber(3)->ZoneItems[1];
    EXPECT_EQ(Fixtures::LabelText(*free.UnlockUI->CoinTMP), Tarvo::Tech::IdleArcade::UnlockUI::kFreeKey);
    // The coin icon is optional in the template, so it is compared only when present.
    if (free.UnlockUI->CoinIcon) {
        EXPECT_FALSE(free.UnlockUI->CoinIcon->ActiveSelf());
        EXPECT_TRUE(priced.UnlockUI->CoinIcon->ActiveSelf());
    }
    EXPECT_EQ(priced.GetTransform().LocalPosition(), Engine::Vector3(1, 0, 0));
    EXPECT_FALSE(priced.ZoneManualUnlock);
    EXPECT_TRUE(maker.TileNumber(5)->ZoneItems[1]->ZoneManualUnlock);
}

TEST_F(MapBuilderTest, UnlockGroupPutsItsTriggerOnTheLeaderAndIsOfferedByItsDependentTile) {
    WriteFloor(3, 3);
    MapObject config = TestMap();
    // Two groups: tile 2 for 5 with no dependency, and tiles 7 and 8 for 12, which wait for tile
    // 2. The first tile listed leads its group and carries the only trigger and label.
    config.TileUnlockSettings = {Group({2}, 5, -1), Group({7, 8}, 12, 2, /*lazy=*/true)};
    config.TileUnlockSettings[1].PosTrigger = {0, 0, -2};
    config.TileUnlockSettings[1].PosCanvas = {0, 0.1f, -1};
    config.TileToBeAvailableAtStart = {0};
    MapMaker& maker = Start().Build(config);

    MapTile& leader = *maker.TileNumber(7);
    ASSERT_TRUE(leader.UnlockTrigger && leader.UnlockUI);
    EXPECT_EQ(leader.UnlockTrigger->GetTransform().Parent(), &leader.GetGameObject());
    EXPECT_EQ(leader.UnlockTrigger->GetTransform().LocalPosition(), Engine::Vector3(0, 0, -2));
    EXPECT_EQ(leader.UnlockUI->GetTransform().LocalPosition(), Engine::Vector3(0, 0.1f, -1));
    // A group trigger's id is the position of its group in the settings, not a tile number.
    EXPECT_EQ(leader.UnlockTrigger->ItemId, 1);
    EXPECT_EQ(leader.UnlockTrigger->BaseUnlockCost, 12);
    EXPECT_EQ(Fixtures::LabelText(*leader.UnlockUI->CoinTMP), "12");
    ASSERT_EQ(leader.UnlockTrigger->ItemsToUnlock.size(), 2u);
    EXPECT_EQ(leader.UnlockTrigger->ItemsToUnlock[1].Get(), maker.TileNumber(8));
    EXPECT_FALSE(maker.TileNumber(8)->UnlockTrigger);

    // A new game: the plain group is offered, the lazy one waits, the rest is open.
    EXPECT_EQ(maker.TileNumber(2)->CurrentState(), State::AVAILABLE_FOR_UNLOCK);
    EXPECT_EQ(leader.CurrentState(), State::HIDDEN);
    EXPECT_EQ(maker.TileNumber(8)->CurrentState(), State::HIDDEN);
    EXPECT_EQ(maker.TileNumber(0)->CurrentState(), State::AVAILABLE);
    EXPECT_EQ(maker.TileNumber(4)->CurrentState(), State::AVAILABLE);
    EXPECT_FALSE(leader.UnlockTrigger->GetGameObject().ActiveSelf());

    // Opening tile 2 moves the waiting group one step on: its leader is offered, and its trigger
    // becomes active.
    maker.TileNumber(2)->UnlockTrigger->TriggerUnlock();
    EXPECT_EQ(maker.TileNumber(2)->CurrentState(), State::AVAILABLE);
    EXPECT_EQ(leader.CurrentState(), State::AVAILABLE_FOR_UNLOCK);
    EXPECT_TRUE(leader.UnlockTrigger->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(maker.TileNumber(8)->CurrentState(), State::HIDDEN);  // only the leader is offered

    // One payment at the leader opens every tile of the group.
    leader.UnlockTrigger->TriggerUnlock();
    EXPECT_EQ(maker.TileNumber(8)->CurrentState(), State::AVAILABLE);
}

TEST_F(MapBuilderTest, ZoneTriggerKeysNeverMeetUnlockGroupKeys) {
    WriteFloor(3, 2);
    MapObject config = TestMap();
    // Group 0 unlocks tile 5, and zone item 5 exists: the ids that used to give both one key.
    config.TileUnlockSettings = {Group({5}, 10, -1)};
    ZoneConfig zone{"T_Zone", 10, {}, {}, false};
    // Tile 0 gets zone items 0 to 2 and tile 1 gets 3 to 5, so zone item 5 shares its number with
    // the tile that group 0 unlocks.
    config.ZoneSettings = {{0, {zone, zone, zone}}, {1, {zone, zone, zone}}};
    config.TileToBeAvailableAtStart = {0, 1};  // offers the zone items, so every trigger starts
    MapMaker& maker = Start().Build(config);
    // One step lets the triggers start before their keys are read.
    Run().Step();
    std::set<std::string> keys;
    size_t triggers = 0;
    for (auto* t : Run().Runtime().FindObjectsOfType<MapTileUnlockTrigger>(true)) {
        ++triggers;
        // insert reports false for a key already in the set, which exposes a collision.
        EXPECT_TRUE(keys.insert(t->DBKey()).second) << "two triggers share " << t->DBKey();
    }
    // One group trigger plus six zone triggers; without this count, a trigger that was never built
    // would go unnoticed.
    EXPECT_EQ(triggers, 7u);
    EXPECT_TRUE(keys.count("MapTileUnlockTrigger_Key_0_5_"));
    EXPECT_EQ(maker.TileNumber(1)->ZoneItems[2]->ItemId, 5);
}

TEST_F(MapBuilderTest, GenerateFromSceneTakesMovedLabelsAndTriggersBack) {
    WriteFloor(2, 1);
    MapObject config = TestMap();
    config.TileUnlockSettings = {Group({1}, 10, 0)};
    MapMaker& maker = Start().Build(config);
    MapTile& leader = *maker.TileNumber(1);
    leader.UnlockUI->GetTransform().SetLocalPosition({1, 2, 3});
    leader.UnlockUI->GetTransform().SetLocalEulerAngles({0, 45, 0});
    leader.UnlockTrigger->GetTransform().SetLocalPosition({-1, 0, 1});
    // Drops only the reference; the trigger object stays in the scene, where the rebuild has to
    // find it again.
    leader.UnlockTrigger = nullptr;

    ASSERT_TRUE(maker.GenerateFromScene());
    // The result is read from the maker's own map object, which GenerateFromScene updates; the
    // local config keeps its old values.
    const TileUnlockSettings& group = maker.m_MapObject.TileUnlockSettings[0];
    EXPECT_EQ(group.PosCanvas, Engine::Vector3(1, 2, 3));
    EXPECT_NEAR(group.RotCanvas.y, 45.f, 1e-3f);
    EXPECT_EQ(group.PosTrigger, Engine::Vector3(-1, 0, 1));
    EXPECT_TRUE(leader.UnlockTrigger);  // relinked from the scene
    // Tile 0 never had a trigger, so relinking must not hand it the one of tile 1.
    EXPECT_FALSE(maker.TileNumber(0)->UnlockTrigger);
}

TEST_F(MapBuilderTest, DebugCommandsFireTriggersAndShowDisplays) {
    WriteFloor(2, 1);
    MapObject config = TestMap();
    config.TileUnlockSettings = {Group({1}, 10, 0)};
    config.ZoneSettings = {{0, {ZoneConfig{"T_Zone", 10, {}, {}, false}}}};
    config.TileToBeAvailableAtStart = {0};
    MapMaker& maker = Start().Build(config);
    // The debug commands take no arguments and read these fields, so they must be set before each
    // call.
    maker.m_DebugUnlockTileNumner = 0;
    maker.m_DebugUnlockZoneNumber = 0;
    maker.UnlockZone();
    EXPECT_EQ(maker.TileNumber(0)->ZoneItems[0]->CurrentState(), State::AVAILABLE);
    maker.m_DebugUnlockTileNumner = 1;
    maker.UnlockTile();
    EXPECT_EQ(maker.TileNumber(1)->CurrentState(), State::AVAILABLE);

    // Builds a second map in the same world, with both tiles in one locked group. Neither is open
    // at the start, so displays that are all active afterwards come from the command and not from
    // the tiles' state.
    MapMaker& hidden = Run().Build([&] {
        MapObject all = config;
        all.TileUnlockSettings = {Group({0, 1}, 10, -1)};
        return all;
    }());
    hidden.ShowAllDisplayObjects();
    for (auto& tile : hidden.MapTilesOrdered()) EXPECT_TRUE(tile->DisplayObject->ActiveSelf());
}

}  // namespace
}  // namespace MapTesting
