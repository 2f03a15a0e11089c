/*
 * Converts the map configuration between its JSON file and a MapObject. Load finds the file and
 * hands its JSON to Parse, which returns either a complete map or an error text. ToJson and
 * WriteFile go the other way, using the same key names, so a field added to one side must be added
 * to the other. GenerateFromScene copies label and trigger poses from placed tiles into the unlock
 * groups, ready to be written out.
 */
#include "idle_arcade/MapObject.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/scene/RecordReader.h"
#include "engine/core/GameObject.h"
#include "engine/services/Resources.h"
#include "idle_arcade/IUnlockTrigger.h"
#include "idle_arcade/MapTile.h"
#include "idle_arcade/UnlockUI.h"

namespace Tarvo::Tech::IdleArcade {

namespace {
using nlohmann::json;

json Vec3Json(Engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }

// Gives eight hex digits with alpha last, zero-padded: opaque E0609A becomes "#E0609AFF". Channels
// are rounded to whole bytes, so a finer float value is not kept in the file.
std::string ColorText(const Engine::Color& c) {
    const uint32_t p = PackColor(c);
    return fmt::format("#{:08X}", p);
}
}  // namespace

// Packs as 0xRRGGBBAA. Each byte is widened to uint32_t before the shift, because a uint8_t would
// be promoted to signed int and a red of 0x80 or more would reach the sign bit.
uint32_t PackColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | uint32_t{a};
}

uint32_t PackColor(const Engine::Color& c) {
    // Clamping keeps out-of-range channels from wrapping when cast to a byte: 1.2 gives 255, not
    // 50. Rounding instead of truncating lets a channel stored as n/255 come back as n; 0.5 gives
    // 127.5 and so 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return PackColor(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Nested readers share one FieldContext, so an error raised deep inside a zone record is found in
// ctx.error at the end. The record types are written with their full namespace because MapObject
// has data members of the same names, which would hide them here. Tile numbers are stored as
// given; the picture that decides which of them exist is not read here.
std::optional<MapObject> MapObject::Parse(const json& root, const std::string& file, std::string& error) {
    MapObject map;
    Engine::FieldContext ctx;
    // Turns an empty string into a failure that names the key and says what was expected, so a key
    // that is present but blank is rejected as well.
    auto named = [](Engine::RecordReader& r, const char* key, const std::string& value, const char* what) {
        return !value.empty() || r.Fail(key, std::string("expected ") + what);
    };
    Engine::RecordReader r(root, file, ctx);
    r.Unknown(Engine::UnknownKeys::Warn)
        .Required("MapTexture", map.MapTexture)
        .Then([&] { return named(r, "MapTexture", map.MapTexture, "the resource path of the map picture"); })
        .Key("Spacing", map.Spacing)
        .Then([&] {
            // Written as a negated comparison so that NaN is caught along with zero and negative
            // values. A bad spacing is replaced with a warning, while a blank texture name fails
            // the parse.
            if (!(map.Spacing > 0)) {
                r.Warn("Spacing", "must be above 0; using " + std::to_string(kDefaultSpacing));
                map.Spacing = kDefaultSpacing;
            }
            return true;
        })
        .Key("UnlockUITemplate", map.UnlockUITemplate)
        .Key("TriggerTemplate", map.TriggerTemplate)
        .Key("BoundaryObject", map.BoundaryObject)
        .Records("ColorSettings",
                 [&](const json& o, const std::string& where) {
                     ::Tarvo::Tech::IdleArcade::ColorSettings c;
                     Engine::RecordReader e(o, where, ctx);
                     if (!e.Unknown(Engine::UnknownKeys::Warn)
                              .Required("Color", c.Color)
                              .Key("PlaceholderTile", c.PlaceholderTile)
                              .Key("DisplayTemplate", c.DisplayTemplate)
                              .Then([&] { return named(e, "PlaceholderTile", c.PlaceholderTile, "the name of a tile template"); })
                              .Read())
                         return false;
                     // Reached only after the record was read in full, so a half-filled entry is
                     // never added. Entries keep file order, and repeated colours are not merged.
                     map.ColorSettings.push_back(std::move(c));
                     return true;
                 })
        .Records("ZoneSettings",
                 [&](const json& o, const std::string& where) {
                     ::Tarvo::Tech::IdleArcade::ZoneSettings z;
                     if (!Engine::RecordReader(o, where, ctx)
                              .Unknown(Engine::UnknownKeys::Warn)
                              .Required("TileNumber", z.TileNumber)
                              .Records("ZonesConfig",
                                       [&](const json& zo, const std::string& zwhere) {
                                           // One TileNumber can carry several zones; they are
                                           // collected in z in file order before z itself is added
                                           // to the map.
                                           ZoneConfig zc;
                                           Engine::RecordReader e(zo, zwhere, ctx);
                                           if (!e.Unknown(Engine::UnknownKeys::Warn)
                                                    .Key("Zone", zc.Zone)
                                                    .Then([&] { return named(e, "Zone", zc.Zone, "the name of a zone template"); })
                                                    .Key("Cost", zc.Cost)
                                                    .Key("PosOffset", zc.PosOffset)
                                                    .Key("RotOffset", zc.RotOffset)
                                                    .Key("ManualUnlock", zc.ManualUnlock)
                                                    .Read())
                                               return false;
                                           z.ZonesConfig.push_back(std::move(zc));
                                           return true;
                                       })
                              .Read())
                         return false;
                     map.ZoneSettings.push_back(std::move(z));
                     return true;
                 })
        .Records("TileUnlockSettings",
                 [&](const json& o, const std::string& where) {
                     ::Tarvo::Tech::IdleArcade::TileUnlockSettings t;
                     Engine::RecordReader e(o, where, ctx);
                     if (!e.Unknown(Engine::UnknownKeys::Warn)
                              .Key("TileNumbers", t.TileNumbers)
                              .Then([&] { return !t.TileNumbers.empty() || e.Fail("TileNumbers", "expected at least one tile number"); })
                              .Key("Cost", t.Cost)
                              .Key("DependentTile", t.DependentTile)
                              .Key("LazyUnlock", t.LazyUnlock)
                              .Key("PosCanvas", t.PosCanvas)
                              .Key("RotCanvas", t.RotCanvas)
                              .Key("PosTrigger", t.PosTrigger)
                              .Key("RotTrigger", t.RotTrigger)
                              .Read())
                         return false;
                     // A group that gets here has at least one tile number. GenerateFromScene
                     // calls front() on that list without a check, so code that adds groups by
                     // other means must keep this true.
                     map.TileUnlockSettings.push_back(std::move(t));
                     return true;
                 })
        .Key("TileToBeAvailableAtStart", map.TileToBeAvailableAtStart)
        .Key("TilesToIgnoreBoundaryWalls", map.TilesToIgnoreBoundaryWalls);
    // On failure the partly filled map is dropped and the caller gets only the error text.
    if (!r.Read()) {
        error = ctx.error;
        return std::nullopt;
    }
    return map;
}

std::optional<MapObject> MapObject::Load(const Engine::Resources& resources, const std::string& path,
                                         std::string& error) {
    // The empty entry allows a path that already carries its extension; the other lets
    // "Maps/SalonMap" find SalonMap.json.
    static constexpr const char* kExtensions[] = {"", ".json"};
    auto file = resources.Locate(path, kExtensions);
    if (!file) {
        error = "map configuration '" + path + "' not found under " + resources.Root().string();
        return std::nullopt;
    }
    auto root = Engine::RecordReader::LoadFile(file->string(), error);
    if (!root) return std::nullopt;
    return Parse(*root, file->string(), error);
}

// Writes every field, including those that still hold defaults. The lists start as json::array()
// so that an empty one is saved as [] and not as null.
json MapObject::ToJson() const {
    json colors = json::array();
    for (const auto& c : ColorSettings)
        colors.push_back({{"Color", ColorText(c.Color)},
                          {"PlaceholderTile", c.PlaceholderTile},
                          {"DisplayTemplate", c.DisplayTemplate}});
    json zones = json::array();
    for (const auto& z : ZoneSettings) {
        json list = json::array();
        for (const auto& zc : z.ZonesConfig)
            list.push_back({{"Zone", zc.Zone},
                            {"Cost", zc.Cost},
                            {"PosOffset", Vec3Json(zc.PosOffset)},
                            {"RotOffset", Vec3Json(zc.RotOffset)},
                            {"ManualUnlock", zc.ManualUnlock}});
        zones.push_back({{"TileNumber", z.TileNumber}, {"ZonesConfig", std::move(list)}});
    }
    json groups = json::array();
    for (const auto& t : TileUnlockSettings)
        groups.push_back({{"TileNumbers", t.TileNumbers},
                          {"Cost", t.Cost},
                          {"DependentTile", t.DependentTile},
                          {"LazyUnlock", t.LazyUnlock},
                          {"PosCanvas", Vec3Json(t.PosCanvas)},
                          {"RotCanvas", Vec3Json(t.RotCanvas)},
                          {"PosTrigger", Vec3Json(t.PosTrigger)},
                          {"RotTrigger", Vec3Json(t.RotTrigger)}});
    // A braced list made up of pairs that start with a string becomes a JSON object.
    // nlohmann::json sorts object keys by name, so the file's key order differs from the order
    // here.
    return {{"MapTexture", MapTexture},
            {"Spacing", Spacing},
            {"UnlockUITemplate", UnlockUITemplate},
            {"TriggerTemplate", TriggerTemplate},
            {"BoundaryObject", BoundaryObject},
            {"ColorSettings", std::move(colors)},
            {"ZoneSettings", std::move(zones)},
            {"TileUnlockSettings", std::move(groups)},
            {"TileToBeAvailableAtStart", TileToBeAvailableAtStart},
            {"TilesToIgnoreBoundaryWalls", TilesToIgnoreBoundaryWalls}};
}

bool MapObject::WriteFile(const std::filesystem::path& file, std::string& error) const {
    // Opening with trunc empties an existing file at once. Binary mode keeps the line ends as
    // plain \n on Windows too.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToJson().dump(1) << '\n';
    // A failed open also ends up here, because writing to a stream in a failed state does nothing
    // and leaves it failed.
    if (!out) {
        error = "cannot write the map configuration " + file.string();
        return false;
    }
    return true;
}

// Relies on the child order under tilesParent: child k is taken as tile number k. Reordering,
// inserting or removing children would attach poses to the wrong groups.
void MapObject::GenerateFromScene(Engine::GameObject& tilesParent) {
    struct Found {
        Engine::Ref<UnlockUI> label;
        Engine::Ref<IUnlockTrigger> trigger;
    };
    std::vector<Found> byTile(tilesParent.GetTransform().ChildCount());
    for (size_t k = 0; k < byTile.size(); ++k) {
        Engine::GameObject& child = tilesParent.GetTransform().GetChild(k);
        MapTile* tile = child.GetComponent<MapTile>();
        // The child still uses up its index, so the tiles after it keep their numbers.
        if (!tile) continue;
        // A group's label and trigger are the tile's own children; zone items keep theirs deeper down.
        for (Engine::GameObject* part : child.GetTransform().Children()) {
            // The first label found wins, and likewise the first trigger; one child may supply
            // both.
            if (!byTile[k].label)
                if (auto* label = part->GetComponent<UnlockUI>()) byTile[k].label = Engine::RefTo(label);
            if (!byTile[k].trigger)
                if (auto* trigger = part->GetComponent<IUnlockTrigger>()) byTile[k].trigger = Engine::RefTo(trigger);
        }
        // Assigned even when nothing was found, which clears a reference the tile held before.
        tile->UnlockUI = byTile[k].label;
        tile->UnlockTrigger = byTile[k].trigger;
    }
    for (auto& group : TileUnlockSettings) {
        // The first number in the list decides which tile holds the group's label and trigger.
        // With TileNumbers {5, 3}, child 5 is consulted and child 3 is not, so the order in the
        // list matters.
        const int32_t leader = group.TileNumbers.front();
        // A leader with no matching child, such as -1 or 16 on a floor of 16 tiles, leaves the
        // group's stored poses as they were.
        if (leader < 0 || static_cast<size_t>(leader) >= byTile.size()) continue;
        // Label and trigger are handled separately, so a tile with just one of them updates that
        // pose and keeps the other. The poses are local to the leader tile, not world positions.
        if (const UnlockUI* label = byTile[leader].label.Get()) {
            group.PosCanvas = label->GetTransform().LocalPosition();
            group.RotCanvas = label->GetTransform().LocalEulerAngles();
        }
        if (const IUnlockTrigger* trigger = byTile[leader].trigger.Get()) {
            group.PosTrigger = trigger->GetTransform().LocalPosition();
            group.RotTrigger = trigger->GetTransform().LocalEulerAngles();
        }
    }
}

}  // namespace Tarvo::Tech::IdleArcade
