/*
 * Restores unlock states from saved data and keeps that data current during play. RestoreMapState
 * loads the payload, subscribes to the tiles and their zone items, then gives each its saved or
 * default state. After that a state change passes through OnTileStateChanged into
 * m_CurrentMapState and on to DBManager. ManualUnlock is the one path here that also commits the
 * store. MapTiles must be filled before the restore, which runs once.
 */
#include "idle_arcade/MapManager.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationSystem.h"
#include "foundation/TarvoSDK.h"
#include "foundation/TypeName.h"
#include "idle_arcade/IZoneItem.h"
#include "idle_arcade/MapTile.h"

namespace Tarvo::Tech::IdleArcade {

namespace {
// An enum filled from saved data can hold a number that matches no enumerator. A new state must be
// added here too, or Restore replaces its saved value with the default.
bool IsKnownState(IUnlockItem::State s) {
    return s == IUnlockItem::State::HIDDEN || s == IUnlockItem::State::AVAILABLE ||
           s == IUnlockItem::State::AVAILABLE_FOR_UNLOCK;
}
}  // namespace

// The prefix keeps a tile and a zone item with the same ItemId apart: id 5 gives MAP_5 or ZONE_5.
// Changing a prefix would orphan states already saved.
std::string MapManager::ItemKey(const IUnlockItem& item) {
    const bool isZone = dynamic_cast<const IZoneItem*>(&item) != nullptr;
    return std::string(isZone ? ZONE_ITEM_KEY_PREFIX : MAP_TILE_KEY_PREFIX) + std::to_string(item.ItemId);
}

void MapManager::Awake() {
    if (!MapTiles.empty()) RestoreMapState();
}

void MapManager::RestoreMapState() {
    if (m_Restored) return;
    // Tiles added to MapTiles after this point get neither a listener nor a restored state, since
    // later calls return early.
    m_Restored = true;
    m_DBManager = Engine::RefTo(TarvoSDK::TryGet<DBManager>());
    if (!m_DBManager) Engine::Log::Warning("MapManager: no DBManager is registered with TarvoSDK; unlocks are not saved");
    m_CurrentMapState = m_DBManager ? m_DBManager->GetPayload(DBKey(), Payload{}) : Payload{};

    for (auto& tile : MapTiles) {
        if (!tile) continue;
        Listen(*tile);
        for (auto& zone : tile->ZoneItems)
            if (zone) Listen(*zone);
    }
    for (auto& tile : MapTiles) {
        if (!tile) continue;
        Restore(*tile);
        for (auto& zone : tile->ZoneItems)
            if (zone) Restore(*zone);
    }
    RebuildNavigationSurface();
}

void MapManager::Listen(IUnlockItem& item) {
    // The callback captures a plain this pointer, so the subscriptions are held here and cleared
    // in OnDestroySpecific.
    m_Subscriptions.push_back(item.OnStateChange.Subscribe(
        [this](IUnlockItem& changed, IUnlockItem::State oldState, IUnlockItem::State newState) {
            OnTileStateChanged(changed, oldState, newState);
        }));
}

void MapManager::Restore(IUnlockItem& item) {
    const std::string key = ItemKey(item);
    auto it = m_CurrentMapState.ItemIdToStateDict.find(key);
    if (it == m_CurrentMapState.ItemIdToStateDict.end()) {
        item.InitDefailtState();
    } else if (!IsKnownState(it->second)) {
        Engine::Log::Warning("MapManager: saved state {} of '{}' in '{}' is unknown; the initial state is kept",
                             static_cast<int>(it->second), key, DBKey());
        item.InitDefailtState();
    } else {
        item.OverrideState(it->second);
    }
}

void MapManager::OnTileStateChanged(IUnlockItem& item, IUnlockItem::State, IUnlockItem::State newState) {
    Engine::Log::Debug("Here for item - {} -- {}", item.ItemId, FullTypeName(item));
    // Recorded even without a DBManager, so CurrentMapState still follows the session.
    m_CurrentMapState.ItemIdToStateDict[ItemKey(item)] = newState;
    if (m_DBManager) m_DBManager->SetPayload(DBKey(), m_CurrentMapState);
}

void MapManager::ManualUnlock(int tileNumber, int zoneNumber) {
    if (tileNumber < 0 || static_cast<size_t>(tileNumber) >= MapTiles.size() || !MapTiles[tileNumber]) {
        Engine::Log::Error("MapManager::ManualUnlock: no tile at position {} (the map has {})", tileNumber,
                           MapTiles.size());
        return;
    }
    MapTile& tile = *MapTiles[tileNumber];
    if (zoneNumber < 0 || static_cast<size_t>(zoneNumber) >= tile.ZoneItems.size() || !tile.ZoneItems[zoneNumber]) {
        Engine::Log::Error("MapManager::ManualUnlock: tile {} has no zone item at position {} (it has {})", tileNumber,
                           zoneNumber, tile.ZoneItems.size());
        return;
    }
    // A refused unlock skips both the commit and the navigation rebuild.
    if (!tile.ZoneItems[zoneNumber]->HandleUnlock()) return;
    if (m_DBManager) m_DBManager->CommitDB();
    RebuildNavigationSurface();
}

void MapManager::RebuildNavigationSurface() {
    if (auto* nav = GetRuntime().GetSystem<Engine::NavigationSystem>()) nav->RequestRebuild();
}

}  // namespace Tarvo::Tech::IdleArcade
