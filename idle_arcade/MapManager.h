#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/DBManager.h"
#include "foundation/SingletonMB.h"
#include "idle_arcade/IUnlockItem.h"

namespace Tarvo::Tech::IdleArcade {

class MapTile;

// Keeps the unlock state of every tile and zone item in the saved-data store and the walkable
// surface in step with the open tiles.
class MapManager : public SingletonMB<MapManager> {
public:
    static constexpr const char* MAP_STATE_KEY = "MAP_STATE_KEY";
    static constexpr const char* MAP_TILE_KEY_PREFIX = "MAP_";
    static constexpr const char* ZONE_ITEM_KEY_PREFIX = "ZONE_";

    struct Payload {
        std::map<std::string, IUnlockItem::State> ItemIdToStateDict;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Payload, ItemIdToStateDict)
    };
    static std::string DBKey() { return std::string(MAP_STATE_KEY) + "1"; }
    static std::string ItemKey(const IUnlockItem& item);

    std::vector<Engine::Ref<MapTile>> MapTiles;

    // A manager whose tiles come with the scene restores at creation; the map builder fills
    // the list first and then calls RestoreMapState itself.
    void Awake() override;
    // Saved states replace the initial ones (without state-change events); runs once.
    void RestoreMapState();
    bool IsRestored() const { return m_Restored; }

    // Opens zone `zoneNumber` of tile `tileNumber` (list positions, not ids).
    void ManualUnlock(int tileNumber, int zoneNumber);
    void RebuildNavigationSurface();

    const Payload& CurrentMapState() const { return m_CurrentMapState; }

protected:
    void OnDestroySpecific() override { m_Subscriptions.clear(); }

private:
    void OnTileStateChanged(IUnlockItem& item, IUnlockItem::State oldState, IUnlockItem::State newState);
    void Restore(IUnlockItem& item);
    void Listen(IUnlockItem& item);

    Engine::Ref<DBManager> m_DBManager;
    Payload m_CurrentMapState;
    std::vector<Engine::Subscription> m_Subscriptions;
    bool m_Restored = false;
};

}  // namespace Tarvo::Tech::IdleArcade
