/*
 * Builds the playable map from a small picture and a configuration: a visible pixel of a listed
 * colour becomes one tile. GenerateFromMap runs its stages in a fixed order, tiles, neighbours,
 * walls, manager, zones, unlock groups, because the later ones use what the earlier ones stored.
 * Awake then adds the starting lock states and has the manager restore the map. A stage that fails
 * records its reason through Fail and returns false, and the half-built map is destroyed.
 */
#include "idle_arcade/MapMaker.h"

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "idle_arcade/IUnlockTrigger.h"
#include "idle_arcade/IZoneItem.h"
#include "idle_arcade/MapManager.h"
#include "idle_arcade/MapTile.h"
#include "idle_arcade/UnlockUI.h"

namespace Tarvo::Tech::IdleArcade {

namespace {
constexpr int kMaxPictureSide = 128;  // a map is a handful of tiles; a photo by mistake must not make thousands
// GenerateFromMap removes the old map and GenerateFromScene finds the current one by this name, so
// both miss a renamed object.
constexpr const char* kTilesParentName = "TilesParent";
constexpr const char* kPictureExtensions[] = {"", ".png", ".jpg", ".jpeg"};

using State = IUnlockItem::State;
}  // namespace

// RestoreMapState comes last, since ResetToInitialState rewrites tile and zone states and would
// undo anything restored before it. A failed load or build ends here without touching any state.
void MapMaker::Awake() {
    if (!m_BuildOnAwake || m_MapObjectAsset.empty()) return;
    if (!LoadMapObject() || !GenerateFromMap()) return;
    ResetToInitialState();
    if (MapManager* map = m_MapManager.Get()) map->RestoreMapState();
}

bool MapMaker::Fail(std::string message) {
    m_LastError = std::move(message);
    Engine::Log::Error("MapMaker '{}': {}", GetGameObject().Name(), m_LastError);
    return false;
}

// m_MapObject is replaced only after a successful load, so a failed one leaves the former
// configuration in place.
bool MapMaker::LoadMapObject() {
    std::string error;
    auto map = MapObject::Load(Engine::Resources(GetRuntime()), m_MapObjectAsset, error);
    if (!map) return Fail(error);
    m_MapObject = std::move(*map);
    return true;
}

// Tile numbers are indexes into m_MapTilesOrdered and equal the ItemId that CreateTiles gives.
// Numbers from the configuration can be out of range, so callers must handle null.
MapTile* MapMaker::TileNumber(int tileNumber) const {
    if (tileNumber < 0 || static_cast<size_t>(tileNumber) >= m_MapTilesOrdered.size()) return nullptr;
    return m_MapTilesOrdered[tileNumber].Get();
}

// Null means outside the grid or a pixel that made no tile, which lets LinkNeighbours ask for x -
// 1 or y + 1 without checking the edges.
MapTile* MapMaker::TileAt(int x, int y) const {
    if (x < 0 || static_cast<size_t>(x) >= m_MapTile2DGrid.size()) return nullptr;
    const auto& column = m_MapTile2DGrid[x];
    if (y < 0 || static_cast<size_t>(y) >= column.size()) return nullptr;
    return column[y].Get();
}

// Can run again on the same builder: the old lists and the old tile parent go first. An error
// found before the new parent exists therefore leaves no map at all. Run ResetToInitialState
// afterwards, since no starting states are applied here.
bool MapMaker::GenerateFromMap() {
    m_LastError.clear();
    m_MapTilesOrdered.clear();
    m_ColorSettingsDict.clear();
    m_TileToZoneSettingsDict.clear();
    m_TileNumberToTileDict.clear();
    m_MapTile2DGrid.clear();
    m_MapManager.Reset();
    // Immediate, so the old map's manager is gone before the new one is looked up.
    if (Engine::GameObject* old = GetTransform().Find(kTilesParentName)) GetRuntime().DestroyImmediate(*old);

    const Engine::Resources resources(GetRuntime());
    const std::string& texture = m_MapObject.MapTexture;
    if (texture.empty()) return Fail("the map configuration names no MapTexture");
    auto file = resources.Locate(texture, kPictureExtensions);
    if (!file) return Fail("map picture '" + texture + "' not found under " + resources.Root().string());
    auto picture = resources.LoadPicture(texture);
    if (!picture) return Fail("map picture " + file->string() + " is not a PNG or JPEG picture");
    if (picture->width > kMaxPictureSide || picture->height > kMaxPictureSide)
        return Fail("map picture " + file->string() + " is " + std::to_string(picture->width) + " x " +
                    std::to_string(picture->height) + "; a map has at most " + std::to_string(kMaxPictureSide) +
                    " pixels a side");

    // If two entries share a colour, or two share a tile number, the later one overwrites the
    // earlier.
    for (const auto& c : m_MapObject.ColorSettings) m_ColorSettingsDict[PackColor(c.Color)] = c;
    for (const auto& z : m_MapObject.ZoneSettings) m_TileToZoneSettingsDict[z.TileNumber] = z;
    if (!CheckTemplates()) return false;

    Engine::GameObject& parent = GetRuntime().CreateGameObject(kTilesParentName, &GetGameObject());
    parent.GetTransform().SetLocalPosition(Engine::Vector3::Zero());
    parent.GetTransform().SetLocalRotation(Engine::Quaternion::Identity());
    parent.GetTransform().SetLocalScale(Engine::Vector3::One());
    m_TileParent = parent;

    bool built = CreateTiles(*picture);
    if (built) {
        LinkNeighbours();
        built = PlaceWalls();
    }
    if (built) {
        m_MapManager = parent.AddComponent<MapManager>();
        m_MapManager->MapTiles = m_MapTilesOrdered;
        built = PlaceZoneItems() && CreateUnlockGroups();
    }
    // The lists are emptied along with the parent, so TileNumber and TileAt answer null instead of
    // reaching for tiles of the dropped map.
    if (!built) {
        GetRuntime().DestroyImmediate(parent);
        m_MapTilesOrdered.clear();
        m_TileNumberToTileDict.clear();
        m_MapTile2DGrid.clear();
        m_MapManager.Reset();
        return false;
    }
    parent.GetTransform().SetLocalPosition(Engine::Vector3::Zero());
    parent.GetTransform().SetLocalRotation(Engine::Quaternion::Identity());
    parent.GetTransform().SetLocalScale(Engine::Vector3::One());
    return true;
}

// Looks up the templates before any object is created and reports the first bad one by its entry,
// such as ColorSettings[2].PlaceholderTile. A colour's display and the wall may be left empty; the
// label and trigger templates are demanded only if there are unlock groups.
bool MapMaker::CheckTemplates() {
    auto* library = GetRuntime().GetSystem<Engine::TemplateLibrary>();
    if (!library) return Fail("the runtime has no template library (SceneLoader::Install)");
    auto check = [&](const std::string& name, const std::string& entry) {
        std::string error;
        if (!library->Get(name, &error)) return Fail(entry + " '" + name + "': " + error);
        return true;
    };
    for (size_t i = 0; i < m_MapObject.ColorSettings.size(); ++i) {
        const auto& c = m_MapObject.ColorSettings[i];
        const std::string entry = "ColorSettings[" + std::to_string(i) + "]";
        if (!check(c.PlaceholderTile, entry + ".PlaceholderTile")) return false;
        if (!c.DisplayTemplate.empty() && !check(c.DisplayTemplate, entry + ".DisplayTemplate")) return false;
    }
    for (size_t i = 0; i < m_MapObject.ZoneSettings.size(); ++i)
        for (size_t k = 0; k < m_MapObject.ZoneSettings[i].ZonesConfig.size(); ++k)
            if (!check(m_MapObject.ZoneSettings[i].ZonesConfig[k].Zone,
                       "ZoneSettings[" + std::to_string(i) + "].ZonesConfig[" + std::to_string(k) + "].Zone"))
                return false;
    if (!m_MapObject.TileUnlockSettings.empty()) {
        if (m_MapObject.UnlockUITemplate.empty()) return Fail("UnlockUITemplate is needed by the unlock groups");
        if (m_MapObject.TriggerTemplate.empty()) return Fail("TriggerTemplate is needed by the unlock groups");
        if (!check(m_MapObject.UnlockUITemplate, "UnlockUITemplate")) return false;
        if (!check(m_MapObject.TriggerTemplate, "TriggerTemplate")) return false;
    }
    if (!m_MapObject.BoundaryObject.empty() && !check(m_MapObject.BoundaryObject, "BoundaryObject")) return false;
    return true;
}

// Position and rotation are set relative to the parent and replace the template root's own values.
// On null, Fail has already recorded the reason and the caller only has to stop.
Engine::GameObject* MapMaker::Create(const std::string& templateName, Engine::GameObject& parent,
                                     Engine::Vector3 localPos, Engine::Vector3 localEuler, const std::string& what) {
    Engine::InstantiateResult made = Engine::Instantiate(GetRuntime(), templateName, &parent);
    if (!made || !made.object) {
        Fail(what + ": template '" + templateName + "' cannot be built: " + made.error);
        return nullptr;
    }
    Engine::Transform& t = made->GetTransform();
    t.SetLocalPosition(localPos);
    t.SetLocalEulerAngles(localEuler);
    return made.object.Get();
}

// Columns are the outer loop, so numbering runs along y first: in a fully filled picture 3 pixels
// high, (0, 2) is tile 2 and (1, 0) is tile 3, which stands at x 4, z 0 for a Spacing of 4. Adding
// or removing a pixel shifts the numbers of later tiles, and with them what the configuration
// refers to.
bool MapMaker::CreateTiles(const Engine::Picture& picture) {
    const float spacing = m_MapObject.Spacing;
    m_MapTile2DGrid.assign(picture.width, std::vector<Engine::Ref<MapTile>>(picture.height));
    for (int x = 0; x < picture.width; ++x) {
        for (int y = 0; y < picture.height; ++y) {
            // y counts from the last pixel row: in a picture 8 high, y 0 reads row 7 and y 7 reads
            // row 0.
            const auto px = picture.PixelAt(x, picture.height - 1 - y);
            if (px[3] == 0) continue;
            auto found = m_ColorSettingsDict.find(PackColor(px[0], px[1], px[2], px[3]));
            // An unlisted colour leaves a gap just as a fully transparent pixel does, without a
            // warning.
            if (found == m_ColorSettingsDict.end()) continue;
            const ColorSettings& settings = found->second;
            const std::string where = "tile at pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            Engine::GameObject* object =
                Create(settings.PlaceholderTile, *m_TileParent, {spacing * x, 0, spacing * y}, {}, where);
            if (!object) return false;
            MapTile* tile = object->GetComponent<MapTile>();
            if (!tile) return Fail(where + ": template '" + settings.PlaceholderTile + "' has no MapTile");
            Engine::GameObject* display = nullptr;
            // Without a display template an empty object is used, because PlaceWalls dereferences
            // DisplayObject and hangs the walls on it.
            if (settings.DisplayTemplate.empty()) display = &GetRuntime().CreateGameObject("Display", object);
            else if (!(display = Create(settings.DisplayTemplate, *object, {}, {}, where))) return false;
            display->SetActive(false);
            tile->DisplayObject = Engine::RefTo(display);
            // Taken before the tile is appended, so the number equals the index it is about to
            // get.
            tile->ItemId = static_cast<int32_t>(m_MapTilesOrdered.size());
            object->SetName("Tile " + std::to_string(tile->ItemId));
            m_MapTile2DGrid[x][y] = Engine::RefTo(tile);
            m_TileNumberToTileDict[tile->ItemId] = Engine::RefTo(tile);
            m_MapTilesOrdered.emplace_back(tile);
        }
    }
    return true;
}

// Needs the full grid, so it runs after CreateTiles. Up and Down step along x, Left and Right
// along y: for tile (2, 1) Up is (1, 1) and Right is (2, 2). A missing neighbour becomes an empty
// Ref, which PlaceWalls reads as an outer edge.
void MapMaker::LinkNeighbours() {
    for (int x = 0; x < static_cast<int>(m_MapTile2DGrid.size()); ++x) {
        for (int y = 0; y < static_cast<int>(m_MapTile2DGrid[x].size()); ++y) {
            MapTile* tile = TileAt(x, y);
            if (!tile) continue;
            tile->Neighbours.Up = Engine::RefTo(TileAt(x - 1, y));
            tile->Neighbours.Down = Engine::RefTo(TileAt(x + 1, y));
            tile->Neighbours.Left = Engine::RefTo(TileAt(x, y - 1));
            tile->Neighbours.Right = Engine::RefTo(TileAt(x, y + 1));
        }
    }
}

// Puts a wall on the sides that have no neighbour, so walls follow the outline and any gaps,
// whatever the tiles' lock states. They are children of the display object and are shown and
// hidden with it.
bool MapMaker::PlaceWalls() {
    const std::string& wall = m_MapObject.BoundaryObject;
    if (wall.empty()) {
        Engine::Log::Warning("MapMaker '{}': no BoundaryObject; the map gets no walls", GetGameObject().Name());
        return true;
    }
    const float half = 0.5f * m_MapObject.Spacing;
    std::set<int32_t> ignored;
    for (int32_t n : m_MapObject.TilesToIgnoreBoundaryWalls)
        if (MapTile* t = TileNumber(n)) ignored.insert(t->ItemId);
    for (auto& ref : m_MapTilesOrdered) {
        MapTile& tile = *ref;
        if (ignored.count(tile.ItemId)) {
            Engine::Log::Debug("Continue Called");
            continue;
        }
        Engine::GameObject& display = *tile.DisplayObject;
        const std::string where = "walls of tile " + std::to_string(tile.ItemId);
        // Returns true for a side that needs no wall and false only when building one failed, so
        // the chain below stops at the first failure.
        auto place = [&](const Engine::Ref<MapTile>& neighbour, const char* name, Engine::Vector3 pos,
                         Engine::Vector3 euler, Engine::Ref<Engine::GameObject>& slot) {
            if (neighbour) return true;
            Engine::GameObject* piece = Create(wall, display, pos, euler, where);
            if (!piece) return false;
            piece->SetName(name);
            slot = Engine::RefTo(piece);
            return true;
        };
        auto& n = tile.Neighbours;
        auto& b = tile.BoundaryRefs;
        // The offsets match LinkNeighbours: Left is y - 1 and lies at negative z, Up is x - 1 and
        // lies at negative x. With a Spacing of 4 each wall stands 2 from the tile's origin.
        if (!place(n.Left, "L-Boundary", {0, 0, -half}, {}, b.LBoundary) ||
            !place(n.Right, "R-Boundary", {0, 0, half}, {}, b.RBoundary) ||
            !place(n.Up, "U-Boundary", {-half, 0, 0}, {0, 90, 0}, b.UBoundary) ||
            !place(n.Down, "D-Boundary", {half, 0, 0}, {0, -90, 0}, b.DBoundary))
            return false;
    }
    return true;
}

// Zone ids count across all tiles in the order of m_TileToZoneSettingsDict, so adding a zone to
// one tile shifts the ids of those placed after it. Settings for a missing tile are skipped with a
// warning and use up no id.
bool MapMaker::PlaceZoneItems() {
    int32_t zoneCounter = 0;
    for (const auto& [tileNumber, settings] : m_TileToZoneSettingsDict) {
        MapTile* tile = TileNumber(tileNumber);
        if (!tile) {
            Engine::Log::Warning("MapMaker '{}': ZoneSettings for tile {}: the map has no such tile ({} tiles)",
                                 GetGameObject().Name(), tileNumber, m_MapTilesOrdered.size());
            continue;
        }
        for (size_t k = 0; k < settings.ZonesConfig.size(); ++k) {
            const ZoneConfig& config = settings.ZonesConfig[k];
            const std::string where = "zone " + std::to_string(k) + " of tile " + std::to_string(tileNumber);
            Engine::GameObject* object =
                Create(config.Zone, tile->GetGameObject(), config.PosOffset, config.RotOffset, where);
            if (!object) return false;
            IZoneItem* zone = object->GetComponent<IZoneItem>();
            if (!zone) return Fail(where + ": template '" + config.Zone + "' has no zone item");
            zone->ItemId = zoneCounter++;
            zone->ZoneManualUnlock = config.ManualUnlock;
            // The zone with id 0 gets trigger id -1, the one with id 4 gets -5.
            if (IUnlockTrigger* trigger = zone->UnlockTrigger.Get()) {
                trigger->BaseUnlockCost = config.Cost;
                // Below zero, so a zone trigger's key never equals an unlock group's (whose ids are 0, 1, ...).
                trigger->ItemId = -(zone->ItemId + 1);
                // A template that lists its own items keeps them; otherwise the trigger opens the
                // zone it belongs to.
                if (trigger->ItemsToUnlock.empty()) trigger->ItemsToUnlock.emplace_back(zone);
                if (!trigger->UnlockUI) trigger->UnlockUI = zone->UnlockUI;
            }
            if (UnlockUI* label = zone->UnlockUI.Get()) label->SetCost(config.Cost);
            tile->ZoneItems.emplace_back(zone);
        }
    }
    return true;
}

// A group's first tile carries one label and one trigger, which opens the whole group for one
// price. Other tile numbers that do not exist are dropped with a warning, but a missing first tile
// skips the group, as nothing could carry the label and trigger.
bool MapMaker::CreateUnlockGroups() {
    const auto& groups = m_MapObject.TileUnlockSettings;
    for (size_t i = 0; i < groups.size(); ++i) {
        const TileUnlockSettings& group = groups[i];
        const std::string where = "TileUnlockSettings[" + std::to_string(i) + "]";
        std::vector<MapTile*> tiles;
        for (int32_t n : group.TileNumbers) {
            if (MapTile* t = TileNumber(n)) tiles.push_back(t);
            else
                Engine::Log::Warning("MapMaker '{}': {}: the map has no tile {} ({} tiles)", GetGameObject().Name(),
                                     where, n, m_MapTilesOrdered.size());
        }
        MapTile* leader = TileNumber(group.TileNumbers.front());
        if (!leader) {
            Engine::Log::Warning("MapMaker '{}': {} is skipped: its leader tile {} does not exist",
                                 GetGameObject().Name(), where, group.TileNumbers.front());
            continue;
        }
        Engine::GameObject* labelObject =
            Create(m_MapObject.UnlockUITemplate, leader->GetGameObject(), group.PosCanvas, group.RotCanvas, where);
        if (!labelObject) return false;
        Engine::GameObject* triggerObject =
            Create(m_MapObject.TriggerTemplate, leader->GetGameObject(), group.PosTrigger, group.RotTrigger, where);
        if (!triggerObject) return false;
        UnlockUI* label = labelObject->GetComponentInChildren<UnlockUI>(true);
        IUnlockTrigger* trigger = triggerObject->GetComponentInChildren<IUnlockTrigger>(true);
        if (!label) return Fail(where + ": template '" + m_MapObject.UnlockUITemplate + "' has no UnlockUI");
        if (!trigger) return Fail(where + ": template '" + m_MapObject.TriggerTemplate + "' has no unlock trigger");
        label->SetCost(group.Cost);
        leader->UnlockUI = Engine::RefTo(label);
        leader->UnlockTrigger = Engine::RefTo(trigger);
        trigger->ItemId = static_cast<int32_t>(i);
        trigger->UnlockUI = Engine::RefTo(label);
        trigger->BaseUnlockCost = group.Cost;
        // Unlike with a zone's trigger, items set in the template are dropped: the group alone
        // decides.
        trigger->ItemsToUnlock.clear();
        for (MapTile* t : tiles) trigger->ItemsToUnlock.emplace_back(t);
        // DependentTile is the tile waited for: with leader 5 and DependentTile 2, tile 5 joins
        // tile 2's list, and opening tile 2 offers tile 5 if it is still hidden.
        if (group.DependentTile == -1) continue;
        if (MapTile* dependent = TileNumber(group.DependentTile))
            dependent->DependentItemsToNotifyOnUnlock.emplace_back(leader);
        else
            Engine::Log::Warning("MapMaker '{}': {}: DependentTile {} does not exist; use -1 for none",
                                 GetGameObject().Name(), where, group.DependentTile);
    }
    return true;
}

// Zones are hidden first, since only hidden ones can be offered at the end. Grouped tiles then
// start offered, or hidden when LazyUnlock is set; tiles in no group are open; and the tiles in
// TileToBeAvailableAtStart also get their automatic zones offered.
void MapMaker::ResetToInitialState() {
    for (auto& tile : m_MapTilesOrdered)
        for (auto& zone : tile->ZoneItems)
            if (zone) zone->OverrideState(State::HIDDEN);
    std::set<int32_t> grouped;
    for (const auto& group : m_MapObject.TileUnlockSettings) {
        for (int32_t n : group.TileNumbers) {
            MapTile* tile = TileNumber(n);
            if (!tile) continue;
            // ChangeState does nothing when the tile already has the wanted state, so the current
            // state is applied to the scene first.
            tile->InitDefailtState();
            tile->ChangeState(group.LazyUnlock ? State::HIDDEN : State::AVAILABLE_FOR_UNLOCK);
            grouped.insert(n);
        }
    }
    const std::set<int32_t> atStart(m_MapObject.TileToBeAvailableAtStart.begin(),
                                    m_MapObject.TileToBeAvailableAtStart.end());
    for (size_t n = 0; n < m_MapTilesOrdered.size(); ++n) {
        MapTile& tile = *m_MapTilesOrdered[n];
        if (!grouped.count(static_cast<int32_t>(n))) {
            tile.InitDefailtState();
            tile.ChangeState(State::AVAILABLE);
        }
        // Comes after the group pass, so a grouped tile listed here ends open and not for sale.
        // For an ungrouped tile, open already, the call only adds the offer of its zones.
        if (atStart.count(static_cast<int32_t>(n))) tile.HandleMarkAvailableAtStart();
    }
}

// Updates only m_MapObject in memory; SaveMapObject writes it to disk.
bool MapMaker::GenerateFromScene() {
    Engine::GameObject* parent = GetTransform().Find(kTilesParentName);
    if (!parent)
        return Fail("no '" + std::string(kTilesParentName) + "' below the map builder: generate the map first");
    m_MapObject.GenerateFromScene(*parent);
    return true;
}

// Writes to the file the asset name resolves to; it creates none, so that file must already exist.
bool MapMaker::SaveMapObject() {
    const Engine::Resources resources(GetRuntime());
    static constexpr const char* kExtensions[] = {"", ".json"};
    auto file = resources.Locate(m_MapObjectAsset, kExtensions);
    if (!file) return Fail("map configuration '" + m_MapObjectAsset + "' not found under " + resources.Root().string());
    std::string error;
    if (!m_MapObject.WriteFile(*file, error)) return Fail(error);
    return true;
}

// Fires the trigger directly, without StartUnlock. CreateUnlockGroups gives triggers to group
// leaders only; for a tile without one nothing happens.
void MapMaker::UnlockTile() {
    MapTile* tile = TileNumber(m_DebugUnlockTileNumner);
    if (tile && tile->UnlockTrigger) tile->UnlockTrigger->TriggerUnlock();
}

// m_DebugUnlockZoneNumber is the zone's index within the tile, not its ItemId.
void MapMaker::UnlockZone() {
    MapTile* tile = TileNumber(m_DebugUnlockTileNumner);
    if (!tile || m_DebugUnlockZoneNumber < 0 || static_cast<size_t>(m_DebugUnlockZoneNumber) >= tile->ZoneItems.size())
        return;
    IZoneItem* zone = tile->ZoneItems[m_DebugUnlockZoneNumber].Get();
    if (zone && zone->UnlockTrigger) zone->UnlockTrigger->TriggerUnlock();
}

// Switches only the displays on: states stay as they are, so the next HandleState on a locked tile
// hides its display again.
void MapMaker::ShowAllDisplayObjects() {
    for (auto& tile : m_MapTilesOrdered)
        if (tile && tile->DisplayObject) tile->DisplayObject->SetActive(true);
}

}  // namespace Tarvo::Tech::IdleArcade
