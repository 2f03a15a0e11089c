/*
 * Converts the map configuration between JSON and MapObject, and copies label and trigger poses
 * from a built scene back into it. Load finds and parses the file, then Parse walks the tree
 * through a Reader, which holds the first structural error and logs a warning for each bad value
 * that has a default. ToJson writes the keys that Parse reads, and WriteFile puts the result on
 * disk. GenerateFromScene edits a map already in memory, so it runs before WriteFile when
 * hand-placed poses are to be kept. PackColor supplies the colour keys and, through ColorText, the
 * written colour text.
 */
#include "idle_arcade/MapObject.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/services/Resources.h"
#include "idle_arcade/IUnlockTrigger.h"
#include "idle_arcade/MapTile.h"
#include "idle_arcade/UnlockUI.h"

namespace Tarvo::Tech::IdleArcade {

namespace {
using nlohmann::json;

// Reads one file: the first structural error stops the load; bad values warn and keep defaults.
class Reader {
public:
    // Keeps a reference to the file name, so the string must outlive the Reader.
    explicit Reader(const std::string& file) : m_File(file) {}

    // Later failures do not replace the first message, so parsing may run on a little after an
    // error and still report the original cause. The false result lets a caller fail and return in
    // one statement.
    bool Fail(const std::string& where, const std::string& what) {
        if (m_Error.empty()) m_Error = m_File + ": " + where + ": " + what;
        return false;
    }
    void Warn(const std::string& where, const std::string& what) {
        Engine::Log::Warning("{}: {}: {}", m_File, where, what);
    }
    const std::string& Error() const { return m_Error; }

    // Looks `key` up in `o`; absent keys leave `out` alone.
    template <typename T>
    void Value(const json& o, const char* key, const std::string& where, T& out) {
        // An explicit null counts as absent and gives no warning. A value of the wrong type leaves
        // out as it was, so the default set by the struct's initializer survives and is the value
        // named in the warning.
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return;
        const std::string at = where + key;
        if constexpr (std::is_same_v<T, bool>) {
            if (it->is_boolean()) out = it->get<bool>();
            else Warn(at, "expected true or false; using " + std::string(out ? "true" : "false"));
        } else if constexpr (std::is_integral_v<T>) {
            if (it->is_number_integer()) out = it->get<T>();
            else Warn(at, "expected a whole number; using " + std::to_string(out));
        } else if constexpr (std::is_floating_point_v<T>) {
            if (it->is_number()) out = it->get<T>();
            else Warn(at, "expected a number; using " + std::to_string(out));
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (it->is_string()) out = it->get<std::string>();
            else Warn(at, "expected a text; using \"" + out + "\"");
        } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
            Engine::FieldContext ctx;
            // Read fills a temporary, so a vector that fails halfway cannot leave some of its
            // components in out.
            Engine::Vector3 v;
            if (Engine::FieldCodec<Engine::Vector3>::Read(*it, v, ctx)) out = v;
            else Warn(at, ctx.error + "; using (0, 0, 0)");
        }
    }
    // Appends to out, and returns true for an absent or null key. Unlike Value, one wrong element
    // fails the load: [1, "a"] under TileNumbers reports TileNumbers[1].
    bool IntList(const json& o, const char* key, const std::string& where, std::vector<int32_t>& out) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return true;
        if (!it->is_array()) return Fail(where + key, "expected a list of whole numbers");
        for (size_t i = 0; i < it->size(); ++i) {
            if (!(*it)[i].is_number_integer())
                return Fail(where + key + "[" + std::to_string(i) + "]", "expected a whole number");
            out.push_back((*it)[i].get<int32_t>());
        }
        return true;
    }
    // The list under `key` (absent: empty), each item an object.
    const json* ObjectList(const json& o, const char* key, const std::string& where) {
        // Static, because callers receive a pointer to it. Null is thus left to mean failure,
        // while an absent list simply gives loops of zero rounds.
        static const json kEmpty = json::array();
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return &kEmpty;
        if (!it->is_array()) {
            Fail(where + key, "expected a list");
            return nullptr;
        }
        // Every item is checked before the list is handed out, so callers can look up keys in the
        // items without testing their type again.
        for (size_t i = 0; i < it->size(); ++i)
            if (!(*it)[i].is_object()) {
                Fail(where + key + "[" + std::to_string(i) + "]", "expected an object");
                return nullptr;
            }
        // Points into the caller's JSON tree, so it is valid only while that tree lives unchanged.
        return &*it;
    }

private:
    const std::string& m_File;
    std::string m_Error;
};

// The trailing dot lets a key be appended directly: nested calls build paths such as
// ZoneSettings[2].ZonesConfig[0].Zone for messages.
std::string At(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]."; }

json Vec3Json(Engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }

std::string ColorText(const Engine::Color& c) {
    const uint32_t p = PackColor(c);
    return fmt::format("#{:08X}", p);
}
}  // namespace

uint32_t PackColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Red sits in the top byte and alpha in the lowest, so F2, C9, D5 with alpha FF gives
    // 0xF2C9D5FF. Each channel is widened first, because a uint8_t would be promoted to signed int
    // and a red of 128 or more would reach its sign bit when shifted by 24.
    return (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | uint32_t{a};
}

uint32_t PackColor(const Engine::Color& c) {
    // Rounds instead of truncating, so a channel made as 201 / 255 returns to 201 even if the
    // float product lands slightly below it. Clamping comes first, so 1.2 becomes 255 and does not
    // wrap round in the byte.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return PackColor(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

std::optional<MapObject> MapObject::Parse(const json& root, const std::string& file, std::string& error) {
    Reader r(file);
    MapObject map;
    // Every exit goes through here, so the error text and the result agree: nullopt with a
    // message, or a map with error cleared. It reads the Reader at the moment of the call, so a
    // failure noted earlier still counts.
    auto done = [&]() -> std::optional<MapObject> {
        error = r.Error();
        if (!error.empty()) return std::nullopt;
        return map;
    };
    if (!root.is_object()) {
        r.Fail("top level", "expected an object");
        return done();
    }
    // The contains test must come first, because operator[] on a const json needs the key to
    // exist.
    if (!root.contains("MapTexture") || !root["MapTexture"].is_string() ||
        root["MapTexture"].get<std::string>().empty()) {
        r.Fail("MapTexture", "expected the resource path of the map picture");
        return done();
    }
    map.MapTexture = root["MapTexture"].get<std::string>();
    r.Value(root, "Spacing", "", map.Spacing);
    // Written as a negated comparison so that NaN is rejected along with zero and negative values;
    // isfinite then rejects infinity.
    if (!(map.Spacing > 0) || !std::isfinite(map.Spacing)) {
        r.Warn("Spacing", "must be above 0; using " + std::to_string(kDefaultSpacing));
        map.Spacing = kDefaultSpacing;
    }
    r.Value(root, "UnlockUITemplate", "", map.UnlockUITemplate);
    r.Value(root, "TriggerTemplate", "", map.TriggerTemplate);
    r.Value(root, "BoundaryObject", "", map.BoundaryObject);

    if (const json* list = r.ObjectList(root, "ColorSettings", "")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const json& o = (*list)[i];
            // The type below is fully qualified because inside MapObject the plain name
            // ColorSettings means the vector member. The zone and unlock group loops do the same.
            const std::string where = At("ColorSettings", i);
            ::Tarvo::Tech::IdleArcade::ColorSettings c;
            Engine::FieldContext ctx;
            if (!o.contains("Color") || !Engine::FieldCodec<Engine::Color>::Read(o["Color"], c.Color, ctx)) {
                // A missing key skips the codec and leaves ctx.error empty, which is how the two
                // cases get different messages.
                r.Fail(where + "Color", ctx.error.empty() ? "missing" : ctx.error);
                return done();
            }
            // DisplayTemplate may stay empty, but a colour without a PlaceholderTile stops the
            // load.
            r.Value(o, "PlaceholderTile", where, c.PlaceholderTile);
            r.Value(o, "DisplayTemplate", where, c.DisplayTemplate);
            if (c.PlaceholderTile.empty()) {
                r.Fail(where + "PlaceholderTile", "expected the name of a tile template");
                return done();
            }
            map.ColorSettings.push_back(std::move(c));
        }
    }
    if (const json* list = r.ObjectList(root, "ZoneSettings", "")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const json& o = (*list)[i];
            const std::string where = At("ZoneSettings", i);
            ::Tarvo::Tech::IdleArcade::ZoneSettings z;
            if (!o.contains("TileNumber") || !o["TileNumber"].is_number_integer()) {
                r.Fail(where + "TileNumber", "expected a whole number");
                return done();
            }
            z.TileNumber = o["TileNumber"].get<int32_t>();
            // An absent ZonesConfig gives an empty list and the entry is kept with no zones; null
            // means the list was malformed and the Reader already holds the error.
            const json* zones = r.ObjectList(o, "ZonesConfig", where);
            if (!zones) return done();
            for (size_t k = 0; k < zones->size(); ++k) {
                const json& zo = (*zones)[k];
                const std::string zwhere = where + At("ZonesConfig", k);
                ZoneConfig zc;
                r.Value(zo, "Zone", zwhere, zc.Zone);
                if (zc.Zone.empty()) {
                    r.Fail(zwhere + "Zone", "expected the name of a zone template");
                    return done();
                }
                r.Value(zo, "Cost", zwhere, zc.Cost);
                r.Value(zo, "PosOffset", zwhere, zc.PosOffset);
                r.Value(zo, "RotOffset", zwhere, zc.RotOffset);
                r.Value(zo, "ManualUnlock", zwhere, zc.ManualUnlock);
                z.ZonesConfig.push_back(std::move(zc));
            }
            map.ZoneSettings.push_back(std::move(z));
        }
    }
    // ObjectList may have failed above without returning from this function, since a null list
    // only skips its block. This check stops before the unlock groups are read.
    if (!r.Error().empty()) return done();
    if (const json* list = r.ObjectList(root, "TileUnlockSettings", "")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const json& o = (*list)[i];
            const std::string where = At("TileUnlockSettings", i);
            ::Tarvo::Tech::IdleArcade::TileUnlockSettings t;
            if (!r.IntList(o, "TileNumbers", where, t.TileNumbers)) return done();
            // GenerateFromScene takes the front of this list as the leader without testing for
            // emptiness, so an empty group must not get through. IntList accepts a missing key,
            // which also ends here.
            if (t.TileNumbers.empty()) {
                r.Fail(where + "TileNumbers", "expected at least one tile number");
                return done();
            }
            r.Value(o, "Cost", where, t.Cost);
            r.Value(o, "DependentTile", where, t.DependentTile);
            r.Value(o, "LazyUnlock", where, t.LazyUnlock);
            r.Value(o, "PosCanvas", where, t.PosCanvas);
            r.Value(o, "RotCanvas", where, t.RotCanvas);
            r.Value(o, "PosTrigger", where, t.PosTrigger);
            r.Value(o, "RotTrigger", where, t.RotTrigger);
            map.TileUnlockSettings.push_back(std::move(t));
        }
    }
    if (!r.Error().empty()) return done();
    // The results can be ignored because done reads the Reader's error, and if both lists are bad
    // the first one is reported.
    r.IntList(root, "TileToBeAvailableAtStart", "", map.TileToBeAvailableAtStart);
    r.IntList(root, "TilesToIgnoreBoundaryWalls", "", map.TilesToIgnoreBoundaryWalls);
    return done();
}

std::optional<MapObject> MapObject::Load(const Engine::Resources& resources, const std::string& path,
                                         std::string& error) {
    // The empty entry allows a path that already has its extension, so both Maps/SalonMap and
    // Maps/SalonMap.json can name the same file.
    static constexpr const char* kExtensions[] = {"", ".json"};
    auto file = resources.Locate(path, kExtensions);
    if (!file) {
        error = "map configuration '" + path + "' not found under " + resources.Root().string();
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    // With exceptions turned off, bad input comes back as a discarded value. An empty file, or one
    // that could not be opened, takes the same route.
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded()) {
        error = file->string() + ": not valid JSON";
        return std::nullopt;
    }
    return Parse(root, file->string(), error);
}

json MapObject::ToJson() const {
    // Starting from json::array makes an empty list print as [] and not as null.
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
    // Defaults are written out too, so a saved file can hold keys that the loaded one left out.
    // Colours are written with alpha: an opaque #F2C9D5 becomes #F2C9D5FF.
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
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToJson().dump(1) << '\n';
    // A failed open leaves the stream in an error state and the output above does nothing, so this
    // one test covers that case as well.
    if (!out) {
        error = "cannot write the map configuration " + file.string();
        return false;
    }
    return true;
}

void MapObject::GenerateFromScene(Engine::GameObject& tilesParent) {
    struct Found {
        Engine::Ref<UnlockUI> label;
        Engine::Ref<IUnlockTrigger> trigger;
    };
    // Slots follow child order, and group tile numbers index them later, so the children of
    // tilesParent must stand in tile number order. A child without a MapTile keeps an empty slot
    // and does not shift the tiles after it.
    std::vector<Found> byTile(tilesParent.GetTransform().ChildCount());
    for (size_t k = 0; k < byTile.size(); ++k) {
        Engine::GameObject& child = tilesParent.GetTransform().GetChild(k);
        MapTile* tile = child.GetComponent<MapTile>();
        if (!tile) continue;
        // A group's label and trigger are the tile's own children; zone items keep theirs deeper down.
        for (Engine::GameObject* part : child.GetTransform().Children()) {
            // The first label and the first trigger among the children win; further ones are
            // ignored.
            if (!byTile[k].label)
                if (auto* label = part->GetComponent<UnlockUI>()) byTile[k].label = label;
            if (!byTile[k].trigger)
                if (auto* trigger = part->GetComponent<IUnlockTrigger>()) byTile[k].trigger = trigger;
        }
        // Assigned even when nothing was found, so a tile whose label or trigger was removed from
        // the scene loses its old link.
        tile->UnlockUI = byTile[k].label;
        tile->UnlockTrigger = byTile[k].trigger;
    }
    for (auto& group : TileUnlockSettings) {
        const int32_t leader = group.TileNumbers.front();
        // A group whose leader has no slot keeps its configured poses. With TileNumbers {5, 3}
        // only child 5 is consulted, so at least six children are needed.
        if (leader < 0 || static_cast<size_t>(leader) >= byTile.size()) continue;
        if (const UnlockUI* label = byTile[leader].label.Get()) {
            // Poses are local to the leader tile, so moving the tile itself does not alter them.
            // Label and trigger are handled separately, and a missing one leaves its own pair
            // unchanged.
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
