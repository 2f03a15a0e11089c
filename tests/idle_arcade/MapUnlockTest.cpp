/*
 * Drives map tiles, zones and their unlock triggers through a small generated map and checks what
 * a purchase does to states, coins, labels and the save. Most tests start a run, build a map from
 * a tiny picture, then call StartUnlock and step frames to pay, or call TriggerUnlock to open an
 * item without paying. A restart puts a new runtime on the same folders, so what is found
 * afterwards came from the save. Tiles and triggers belong to their run and must be looked up
 * again after it. The last test leaves the map out and moves a player through bare trigger
 * volumes.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "idle_arcade/IdleArcadePlayer.h"
#include "idle_arcade/IZoneItem.h"
#include "idle_arcade/PlaceholderZone.h"
#include "idle_arcade/UnlockUI.h"
#include "idle_arcade/ZoneCollider.h"
#include "tests/idle_arcade/MapTestWorld.h"
#include "tests/screens/LabelText.h"

namespace MapTesting {
namespace {

// Start or StartFresh must come before these helpers, because Run() dereferences the current run.
class MapUnlockTest : public MapTest {
protected:
    // Tile 0 open; tile 1 offered for `price` coins.
    MapMaker& BuildPair(int price) {
        // The picture must exist before Build generates from it; its two pixels become tiles 0 and
        // 1.
        WriteFloor(2, 1);
        MapObject config = TestMap();
        // Tile 1 depends on tile 0, which is open from the start, so tile 1 is on offer as soon as
        // the map is reset.
        config.TileUnlockSettings = {Group({1}, price, 0)};
        config.TileToBeAvailableAtStart = {0};
        MapMaker& maker = Run().Build(config);
        Run().Step();  // triggers start
        return maker;
    }
    MapTileUnlockTrigger& TriggerOf(MapMaker& maker, int tile) {
        // The cast is to a reference, so a trigger of another type throws instead of yielding
        // null.
        return dynamic_cast<MapTileUnlockTrigger&>(*maker.TileNumber(tile)->UnlockTrigger);
    }
    // The fallback of -1 can't be a real price, so a missing record is told apart from a saved
    // price of 0.
    int SavedPrice(const MapTileUnlockTrigger& t) {
        return Run().DB().GetPayload(t.DBKey(), MapTileUnlockTrigger::Payload{-1}).RemainingCost;
    }
};

TEST_F(MapUnlockTest, PaymentTakesOneCoinAFrameAndWaitsForTheTimerOnTheLastOne) {
    struct Check {
        int frames;  // stepped since the previous check
        int remaining, coins;
        bool fired, collecting;
    };
    struct Case {
        const char* name;
        int price, coins;
        std::vector<Check> checks;
    };
    // Frames of 0.25 s at speed -1: the timer gains 0.25 a frame.
    const std::vector<Case> cases = {
        {"a price of 1 waits until the timer reaches 1", 1, 5, {{3, 1, 5, false, true}, {1, 0, 4, true, false}}},
        {"a price of 3 moves a coin every frame",
         3,
         5,
         {{1, 2, 4, false, true}, {1, 1, 3, false, true}, {1, 0, 2, true, false}}},
        {"no coins stops at once", 2, 0, {{1, 2, 0, false, false}, {4, 2, 0, false, false}}},
        {"running out stops half-way", 5, 2, {{3, 3, 0, false, false}}},
        {"a price of 0 opens on entry", 0, 3, {{0, 0, 3, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the data folder keeps one case's paid coins out of the next. Frames of 0.25 s
        // add up exactly in floating point, so the timer is at 1 after four of them.
        StartFresh(0.25f);
        MapMaker& maker = BuildPair(c.price);
        MapTileUnlockTrigger& trigger = TriggerOf(maker, 1);
        Run().SetCoins(c.coins);
        trigger.StartUnlock();
        // Frames accumulate over the rows: with a price of 1, three frames bring the timer to 0.75
        // and move nothing, and the fourth takes the coin. A row of 0 frames checks what
        // StartUnlock did by itself, as for the price of 0.
        for (const Check& k : c.checks) {
            Run().Step(k.frames);
            EXPECT_EQ(trigger.RemainingCost(), k.remaining);
            EXPECT_EQ(Run().Coins(), k.coins);
            EXPECT_EQ(trigger.HasTrigerredUnlock(), k.fired);
            EXPECT_EQ(trigger.m_ReduceCoins, k.collecting);
            EXPECT_EQ(maker.TileNumber(1)->CurrentState(), k.fired ? State::AVAILABLE : State::AVAILABLE_FOR_UNLOCK);
            if (!k.fired) {
                EXPECT_EQ(Fixtures::LabelText(*trigger.UnlockUI->CoinTMP), std::to_string(k.remaining));
            }
            // Every coin is recorded at once, without waiting for the player to step off.
            if (k.coins < c.coins) {
                // Compared only once a coin has moved, since before that no record is required and
                // the fallback of -1 could come back.
                EXPECT_EQ(SavedPrice(trigger), k.remaining);
            }
        }
    }
}

// Three frames pay 3 of 10, leaving a price of 7 and 17 coins; after the restart seven more frames
// pay the rest and leave 10 coins.
TEST_F(MapUnlockTest, HalfPaidPriceSurvivesARestartAndThePurchaseIsCommitted) {
    Start(0.25f);
    MapTileUnlockTrigger& leaving = TriggerOf(BuildPair(10), 1);
    Run().SetCoins(20);
    leaving.StartUnlock();
    Run().Step(3);
    leaving.EndUnlock();

    Restart();
    // The configuration again says 10, so the 7 expected below can only come from the saved price.
    MapMaker& again = BuildPair(10);
    MapTileUnlockTrigger& trigger = TriggerOf(again, 1);
    EXPECT_EQ(trigger.RemainingCost(), 7);
    EXPECT_EQ(Fixtures::LabelText(*trigger.UnlockUI->CoinTMP), "7");
    EXPECT_EQ(Run().Coins(), 17);
    trigger.StartUnlock();
    Run().Step(7);
    ASSERT_TRUE(trigger.HasTrigerredUnlock());

    // No step-off, no loss of focus: the purchase itself was written.
    Restart();
    MapMaker& after = BuildPair(10);
    EXPECT_EQ(after.TileNumber(1)->CurrentState(), State::AVAILABLE);
    EXPECT_FALSE(TriggerOf(after, 1).GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Run().Coins(), 10);
}

TEST_F(MapUnlockTest, UnlockOffersHiddenDependentsAndAutomaticZonesOnly) {
    Start();
    WriteFloor(3, 2);
    MapObject config = TestMap();
    // Tiles 1 and 2 hang on tile 0 and are lazy, so they stay hidden until it opens; tiles 0 and 4
    // name -1 and depend on no tile.
    config.TileUnlockSettings = {Group({0}, 1, -1), Group({2}, 5, 0, true), Group({1}, 5, 0, true), Group({4}, 5, -1)};
    ZoneConfig zone{"T_Zone", 5, {}, {}, false};
    // The last flag marks the zone as manual, which keeps it hidden when its tile opens.
    ZoneConfig manual{"T_Zone", 5, {}, {}, true};
    config.ZoneSettings = {{0, {zone, zone, manual}}};
    MapMaker& maker = Run().Build(config);
    MapTile& tile = *maker.TileNumber(0);
    // Tile 4 was bought before and is listed as a dependent too: it must stay open.
    maker.TileNumber(4)->UnlockTrigger->TriggerUnlock();
    tile.DependentItemsToNotifyOnUnlock.emplace_back(maker.TileNumber(4));

    std::vector<std::pair<int, State>> changes;
    auto listen = tile.OnStateChange.Subscribe([&](IUnlockItem& item, State oldState, State newState) {
        EXPECT_EQ(item.CurrentState(), oldState);  // raised before the new state is stored
        changes.emplace_back(item.ItemId, newState);
    });
    Run().Step();  // the surface is built
    // Generating the map and opening tile 4 may have asked for a rebuild already. The request must
    // be used up here, or the check after the unlock would pass without tile 0 causing it.
    ASSERT_FALSE(Run().Runtime().GetSystem<Engine::NavigationSystem>()->RebuildRequested());
    tile.UnlockTrigger->TriggerUnlock();

    EXPECT_EQ(changes, (std::vector<std::pair<int, State>>{{0, State::AVAILABLE}}));
    EXPECT_EQ(tile.CurrentState(), State::AVAILABLE);
    EXPECT_EQ(maker.TileNumber(2)->CurrentState(), State::AVAILABLE_FOR_UNLOCK);
    EXPECT_EQ(maker.TileNumber(1)->CurrentState(), State::AVAILABLE_FOR_UNLOCK);
    EXPECT_EQ(maker.TileNumber(4)->CurrentState(), State::AVAILABLE);
    EXPECT_EQ(tile.ZoneItems[0]->CurrentState(), State::AVAILABLE_FOR_UNLOCK);
    EXPECT_EQ(tile.ZoneItems[1]->CurrentState(), State::AVAILABLE_FOR_UNLOCK);
    EXPECT_EQ(tile.ZoneItems[2]->CurrentState(), State::HIDDEN);
    EXPECT_TRUE(tile.ZoneItems[0]->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(tile.ZoneItems[2]->GetGameObject().ActiveInHierarchy());
    // The template's floor starts inactive, so this shows that the unlock switched it on.
    EXPECT_TRUE(tile.ItemCollider->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(Run().Runtime().GetSystem<Engine::NavigationSystem>()->RebuildRequested());

    const auto saved = Run().DB().GetPayload(MapManager::DBKey(), MapManager::Payload{}).ItemIdToStateDict;
    // The whole map is compared, so an entry for the hidden manual zone or for the unlisted tiles
    // 3 and 5 would fail the test.
    const std::map<std::string, State> expected = {{"MAP_0", State::AVAILABLE}, {"MAP_1", State::AVAILABLE_FOR_UNLOCK},
                                                   {"MAP_2", State::AVAILABLE_FOR_UNLOCK}, {"MAP_4", State::AVAILABLE},
                                                   {"ZONE_0", State::AVAILABLE_FOR_UNLOCK},
                                                   {"ZONE_1", State::AVAILABLE_FOR_UNLOCK}};
    EXPECT_EQ(saved, expected);

    // The manual zone opens only on request, by list positions.
    maker.GetMapManager()->ManualUnlock(0, 2);
    EXPECT_EQ(tile.ZoneItems[2]->CurrentState(), State::AVAILABLE);
    EXPECT_TRUE(tile.ZoneItems[2]->m_ZoneCollider->GetGameObject().ActiveInHierarchy());
}

TEST_F(MapUnlockTest, RestoringAppliesSavedStatesWithoutEventsOrWrites) {
    Start();
    MapMaker& first = BuildPair(3);
    first.TileNumber(1)->UnlockTrigger->TriggerUnlock();
    const nlohmann::json saved = Run().DB().GetPayload(MapManager::DBKey(), nlohmann::json());

    Restart();
    // Build's steps are written out here because Build restores at once, leaving no moment to
    // subscribe between the reset and the restore.
    Engine::GameObject& object = Run().Runtime().CreateGameObject("Map");
    MapMaker& maker = object.AddComponent<MapMaker>();
    maker.m_MapObject = TestMap();
    maker.m_MapObject.TileUnlockSettings = {Group({1}, 3, 0)};
    maker.m_MapObject.TileToBeAvailableAtStart = {0};
    ASSERT_TRUE(maker.GenerateFromMap());
    maker.ResetToInitialState();
    // After the reset tile 1 is merely on offer, so finding it open later proves that the restore
    // did it.
    ASSERT_EQ(maker.TileNumber(1)->CurrentState(), State::AVAILABLE_FOR_UNLOCK);
    int events = 0;
    std::vector<Engine::Subscription> subscriptions;
    // Subscribing after the reset keeps any events of generating and resetting out of the count.
    for (auto& tile : maker.MapTilesOrdered())
        subscriptions.push_back(tile->OnStateChange.Subscribe([&](IUnlockItem&, State, State) { ++events; }));
    maker.GetMapManager()->RestoreMapState();

    EXPECT_EQ(events, 0);
    EXPECT_EQ(maker.TileNumber(1)->CurrentState(), State::AVAILABLE);
    EXPECT_TRUE(maker.TileNumber(1)->DisplayObject->ActiveSelf());
    EXPECT_FALSE(maker.TileNumber(1)->UnlockTrigger->GetGameObject().ActiveSelf());
    EXPECT_EQ(Run().DB().GetPayload(MapManager::DBKey(), nlohmann::json()), saved);
}

TEST_F(MapUnlockTest, OpeningATileRevealsItsDisplayWithAScaleTween) {
    Start();
    MapMaker& maker = BuildPair(3);
    Engine::Transform& display = maker.TileNumber(1)->DisplayObject->GetTransform();
    maker.TileNumber(1)->UnlockTrigger->TriggerUnlock();
    Run().Step();
    // One frame in, the display must still be small; the 60 frames that follow make a full second,
    // by which the tween must have ended on exactly 1.
    EXPECT_LT(display.LocalScale().x, 0.5f);
    Run().Step(60);
    EXPECT_EQ(display.LocalScale(), Engine::Vector3::One());
}

// The volume's layer is matched against the player's own setting: 8 with 8 is routed, while 5 with
// 31 is not.
TEST_F(MapUnlockTest, PlayerRoutesZoneAndTriggerVolumesOnTheZoneLayerOnly) {
    enum class Kind { ZoneColliderOfItem, ZoneItemOnVolume, UnlockTrigger };
    struct Case {
        const char* name;
        Kind kind;
        int volumeLayer;
        int playerLayer;  // the player's m_ZoneTriggerLayer
        bool routed;
    };
    const std::vector<Case> cases = {
        {"zone collider", Kind::ZoneColliderOfItem, 31, 31, true},
        {"zone item on the volume", Kind::ZoneItemOnVolume, 31, 31, true},
        {"unlock trigger", Kind::UnlockTrigger, 31, 31, true},
        {"unlock trigger on another layer", Kind::UnlockTrigger, 5, 31, false},
        {"zone collider on another layer", Kind::ZoneColliderOfItem, 0, 31, false},
        {"a player set to another zone layer", Kind::UnlockTrigger, 8, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime& rt = StartFresh().Runtime();
        // A trigger stops collecting when the wallet is empty, so the player needs coins for
        // m_ReduceCoins to show that he is inside.
        Run().SetCoins(10);
        Engine::GameObject& volume = rt.CreateGameObject("Volume");
        volume.SetLayer(c.volumeLayer);
        volume.AddComponent<Engine::BoxCollider>().SetTrigger(true);
        PlaceholderZone* zone = nullptr;
        MapTileUnlockTrigger* trigger = nullptr;
        if (c.kind == Kind::ZoneColliderOfItem) {
            zone = &rt.CreateGameObject("Item").AddComponent<PlaceholderZone>();
            volume.AddComponent<ZoneCollider>().m_ZoneItem = Engine::RefTo(zone);
        } else if (c.kind == Kind::ZoneItemOnVolume) {
            zone = &volume.AddComponent<PlaceholderZone>();
        } else {
            trigger = &volume.AddComponent<MapTileUnlockTrigger>();
            // Far above the 10 coins held, so the purchase can't complete and clear m_ReduceCoins
            // during the case.
            trigger->BaseUnlockCost = 100;
        }
        Engine::GameObject& player = rt.CreateGameObject("Player");
        player.GetTransform().SetPosition({10, 0, 0});
        player.AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
        player.AddComponent<Engine::Rigidbody>().SetKinematic(true);
        player.AddComponent<IdleArcadePlayer>().m_ZoneTriggerLayer = c.playerLayer;
        Run().Step();
        // zone stays null only in the trigger cases, where collecting coins stands in for being
        // inside.
        auto inside = [&] { return zone ? zone->PlayerInside() : trigger->m_ReduceCoins; };
        // Starting from outside makes a later true the result of entering the volume.
        ASSERT_FALSE(inside());

        player.GetTransform().SetPosition({0, 0, 0});
        Run().Step();
        EXPECT_EQ(inside(), c.routed);
        player.GetTransform().SetPosition({10, 0, 0});
        Run().Step();
        EXPECT_FALSE(inside());
    }
}

}  // namespace
}  // namespace MapTesting
