#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/services/Resources.h"
#include "idle_arcade/MapObject.h"

namespace Tarvo::Tech::IdleArcade {

class IZoneItem;
class MapManager;
class MapTile;

// Turns the map picture into the unlockable floor: one tile per opaque pixel whose colour has
// settings, walls where a tile has no neighbour, zone items, and a price label and trigger per
// unlock group. Pixel (x, y) counts y from the bottom row, so the picture reads as the floor seen
// from above with +z up; tile numbers run column by column (all y of x = 0 first).
//
// Colours of the default salon map (content/resources/Maps/SalonMap.png, 4 x 4):
//   #F2C9D5 floor          #E0609A chair tile      #7A4FBF counter tile
//   #3FA7D6 stack counter  #6B6B6B dustbin         #F2B134 upgrade building (tiles 5 and 3)
//   alpha 0: no tile (its neighbours get walls on that side)
//
// In play it builds when its scene loads, resets to the initial states of a new game, then lets
// MapManager lay the saved states over them.
class MapMaker : public Engine::Component {
public:
    std::string m_MapObjectAsset;  // resource path of the map configuration ("Maps/SalonMap")
    bool m_BuildOnAwake = true;
    MapObject m_MapObject;
    int32_t m_DebugUnlockTileNumner = 0;
    int32_t m_DebugUnlockZoneNumber = 0;

    void Awake() override;

    // Reads m_MapObjectAsset into m_MapObject.
    bool LoadMapObject();
    bool GenerateFromMap();
    // Takes the hand-placed label and trigger poses back into m_MapObject.
    bool GenerateFromScene();
    // Writes m_MapObject back to its asset file (after GenerateFromScene).
    bool SaveMapObject();
    void ResetToInitialState();
    void UnlockTile();
    void UnlockZone();
    void ShowAllDisplayObjects();

    const std::string& LastError() const { return m_LastError; }
    const std::vector<Engine::Ref<MapTile>>& MapTilesOrdered() const { return m_MapTilesOrdered; }
    MapTile* TileAt(int x, int y) const;
    MapTile* TileNumber(int tileNumber) const;
    Engine::GameObject* TileParent() const { return m_TileParent.Get(); }
    MapManager* GetMapManager() const { return m_MapManager.Get(); }

private:
    bool Fail(std::string message);
    bool CheckTemplates();
    bool CreateTiles(const Engine::Picture& picture);
    void LinkNeighbours();
    bool PlaceWalls();
    bool PlaceZoneItems();
    bool CreateUnlockGroups();
    Engine::GameObject* Create(const std::string& templateName, Engine::GameObject& parent, Engine::Vector3 localPos,
                               Engine::Vector3 localEuler, const std::string& what);

    std::map<uint32_t, ColorSettings> m_ColorSettingsDict;
    std::map<int32_t, ZoneSettings> m_TileToZoneSettingsDict;
    std::map<int32_t, Engine::Ref<MapTile>> m_TileNumberToTileDict;
    std::vector<Engine::Ref<MapTile>> m_MapTilesOrdered;
    Engine::Ref<Engine::GameObject> m_TileParent;
    std::vector<std::vector<Engine::Ref<MapTile>>> m_MapTile2DGrid;  // [x][y]
    Engine::Ref<MapManager> m_MapManager;
    std::string m_LastError;
};

}  // namespace Tarvo::Tech::IdleArcade
