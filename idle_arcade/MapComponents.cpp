/*
 * Tells the engine's registry which map types exist and which of their members scene data can
 * fill. The two FieldCodec specialisations teach it to read a tile's neighbours and walls from
 * JSON, and RegisterMapComponents then ties type and field names to members. The name strings are
 * part of the data format: changing one breaks the files that use it, while the C++ member behind
 * it can be renamed freely.
 */
#include "idle_arcade/MapComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/RecordReader.h"
#include "idle_arcade/IdleArcadePlayer.h"
#include "idle_arcade/MapMaker.h"
#include "idle_arcade/MapManager.h"
#include "idle_arcade/MapTile.h"
#include "idle_arcade/MapTileUnlockTrigger.h"
#include "idle_arcade/PlaceholderZone.h"
#include "idle_arcade/UnlockItemFields.h"
#include "idle_arcade/UnlockUI.h"
#include "idle_arcade/ZoneCollider.h"

namespace Engine {

// {"Left": {"ref": "t1"}, "Down": null, ...}: sides left out are none.
template <>
struct FieldCodec<Tarvo::Tech::IdleArcade::MapTile::Neighbour> {
    static constexpr const char* TypeName() { return "neighbours"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::IdleArcade::MapTile::Neighbour& out, FieldContext& ctx) {
        return RecordReader(j, "neighbours", ctx)
            .Key("Left", out.Left)
            .Key("Right", out.Right)
            .Key("Up", out.Up)
            .Key("Down", out.Down)
            .Read();
    }
};

// Like the codec above, it must stand before RegisterMapComponents: C++ requires a specialisation
// to be declared before the first use that would instantiate the template, here the Field calls on
// MapTile.
template <>
struct FieldCodec<Tarvo::Tech::IdleArcade::MapTile::BoundaryRef> {
    static constexpr const char* TypeName() { return "boundaries"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::IdleArcade::MapTile::BoundaryRef& out, FieldContext& ctx) {
        return RecordReader(j, "boundaries", ctx)
            .Key("LBoundary", out.LBoundary)
            .Key("RBoundary", out.RBoundary)
            .Key("UBoundary", out.UBoundary)
            .Key("DBoundary", out.DBoundary)
            .Read();
    }
};

}  // namespace Engine

namespace Tarvo::Tech::IdleArcade {

void RegisterMapComponents(Engine::ComponentRegistry& registry) {
    // UnlockItemFields takes the registration and hands back something to chain on, so the tile's
    // own fields follow in the same statement.
    UnlockItemFields(registry.Register<MapTile>("MapTile"))
        .Field("ItemCollider", &MapTile::ItemCollider)
        .Field("Neighbours", &MapTile::Neighbours)
        .Field("BoundaryRefs", &MapTile::BoundaryRefs);
    UnlockItemFields(registry.Register<PlaceholderZone>("PlaceholderZone"))
        .Field("m_ZoneKind", &PlaceholderZone::m_ZoneKind);
    registry.Register<ZoneCollider>("ZoneCollider").Field("m_ZoneItem", &ZoneCollider::m_ZoneItem);
    UnlockTriggerFields(registry.Register<MapTileUnlockTrigger>("MapTileUnlockTrigger"))
        .Field("m_ReductionSpeed", &MapTileUnlockTrigger::m_ReductionSpeed)
        .Field("m_ReductionTime", &MapTileUnlockTrigger::m_ReductionTime)
        .Field("m_Interval", &MapTileUnlockTrigger::m_Interval);
    registry.Register<UnlockUI>("UnlockUI").Field("CoinTMP", &UnlockUI::CoinTMP).Field("CoinIcon", &UnlockUI::CoinIcon);
    registry.Register<MapManager>("MapManager").Field("MapTiles", &MapManager::MapTiles);
    // The tile lists, the grid and the manager reference are not listed, since GenerateFromMap
    // fills them.
    registry.Register<MapMaker>("MapMaker")
        .Field("m_MapObjectAsset", &MapMaker::m_MapObjectAsset)
        .Field("m_BuildOnAwake", &MapMaker::m_BuildOnAwake)
        .Field("m_DebugUnlockTileNumner", &MapMaker::m_DebugUnlockTileNumner)
        .Field("m_DebugUnlockZoneNumber", &MapMaker::m_DebugUnlockZoneNumber);
    // m_MovementHandler is not listed, so this registration leaves it to be set from code.
    registry.Register<IdleArcadePlayer>("IdleArcadePlayer")
        .Field("m_ZoneTriggerLayer", &IdleArcadePlayer::m_ZoneTriggerLayer);
}

}  // namespace Tarvo::Tech::IdleArcade
