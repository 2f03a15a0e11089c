/*
 * Reads the game-wide configuration from JSON and answers lookups by type or label. FromJson fills
 * the public lists; InitGameDB copies them into hash tables, and the Get methods for prefabs,
 * zoning items and palettes read those tables alone. InitGameDB therefore has to run after
 * loading, and again after a list is changed, or the lookups throw or give old entries. Loading
 * reports errors through ctx.error and a false result, while InitGameDB and the lookups throw.
 */
#include "foundation/GameConstant.h"

#include <stdexcept>

namespace Tarvo::Tech {

namespace {

// Indexes in messages count from 0: the third interactable is "InteractableDB[2]".
std::string Entry(const char* list, size_t index) { return std::string(list) + "[" + std::to_string(index) + "]"; }

// Messages show enum values as numbers, since world and zoning item types have no names to print.
std::string Number(auto value) { return std::to_string(static_cast<int32_t>(value)); }

// On failure `out` may be partly filled, so the caller has to discard it.
bool ReadWorld(const nlohmann::json& j, const std::string& where, Engine::FieldContext& ctx,
               GameConstant::WorldToZoningTypeConfig& out) {
    return Engine::RecordReader(j, where, ctx)
        .Key("WorldType", out.WorldType)
        .Custom("WorldPalette",
                [&](const nlohmann::json& palette, Engine::FieldContext& c) {
                    // A null palette is accepted and leaves the world with a default-constructed
                    // one.
                    if (palette.is_null()) return true;
                    nlohmann::json tree;
                    std::string source;
                    // FromJson runs only if Open succeeded, because it needs the tree and source
                    // that Open fills in.
                    return Engine::RecordReader::Open(palette, c, "a palette", where + ", WorldPalette", tree, source) &&
                           Palette::FromJson(tree, source, c, out.WorldPalette);
                })
        .Records("ZoningTypeToItemConfigs",
                 [&](const nlohmann::json& item, const std::string& itemWhere) {
                     GameConstant::ZoningTypeToItemConfig config;
                     if (!Engine::RecordReader(item, itemWhere, ctx)
                              .Key("ZoningItemType", config.ZoningItemType)
                              .Key("ItemPrefabs", config.ItemPrefabs)
                              .Read())
                         return false;
                     out.ZoningTypeToItemConfigs.push_back(std::move(config));
                     return true;
                 })
        .Read();
}

}  // namespace

// Relies on emplace leaving an existing entry alone: on a repeat it returns the first one, whose
// stored index goes into the message. If entries 0 and 1 both have type 0, the text reads
// "InteractableDB[1]: interactable type 0 is repeated (first in InteractableDB[0])", after the
// source.
std::string GameConstant::FindRepeatedEntry() const {
    std::unordered_map<InteractableTypes, size_t> interactables;
    for (size_t i = 0; i < InteractableDB.size(); ++i) {
        auto [it, added] = interactables.emplace(InteractableDB[i].InteractableType, i);
        if (!added)
            return Source + ", " + Entry("InteractableDB", i) + ": interactable type " +
                   Number(InteractableDB[i].InteractableType) + " is repeated (first in " +
                   Entry("InteractableDB", it->second) + ")";
    }
    std::unordered_map<WorldTypes, size_t> worlds;
    for (size_t w = 0; w < WorldToZoningItemConfigs.size(); ++w) {
        const WorldToZoningTypeConfig& world = WorldToZoningItemConfigs[w];
        auto [it, added] = worlds.emplace(world.WorldType, w);
        if (!added)
            return Source + ", " + Entry("WorldToZoningItemConfigs", w) + ": world " + Number(world.WorldType) +
                   " is repeated (first in " + Entry("WorldToZoningItemConfigs", it->second) + ")";
        // Created anew for each world, so two worlds may use the same zoning item type while one
        // world may not use it twice.
        std::unordered_map<ZoningItemTypes, size_t> zoning;
        for (size_t z = 0; z < world.ZoningTypeToItemConfigs.size(); ++z) {
            auto [zt, zadded] = zoning.emplace(world.ZoningTypeToItemConfigs[z].ZoningItemType, z);
            if (!zadded)
                return Source + ", " + Entry("WorldToZoningItemConfigs", w) + ", " +
                       Entry("ZoningTypeToItemConfigs", z) + ": zoning item type " +
                       Number(world.ZoningTypeToItemConfigs[z].ZoningItemType) + " is repeated (first in " +
                       Entry("ZoningTypeToItemConfigs", zt->second) + ")";
        }
    }
    return {};
}

void GameConstant::InitGameDB(const PaletteSettings* paletteSettings) {
    // All four tables are emptied before the check that can throw, so a failed call leaves no
    // entries from an earlier one.
    m_InteractableDB.clear();
    m_WorldToZoneItemDB.clear();
    m_WorldToPaletteDB.clear();
    m_LabelToPaletteSettingsConfig.clear();
    m_PaletteSettingsSource = paletteSettings ? paletteSettings->Source : std::string("no palette settings");
    // The lists are public and can change after loading, so the check made by FromJson is repeated
    // here. With repeats ruled out, none of the emplace calls below can silently drop an entry.
    if (std::string repeated = FindRepeatedEntry(); !repeated.empty()) throw std::invalid_argument(repeated);

    for (const InteractableDict& entry : InteractableDB) m_InteractableDB.emplace(entry.InteractableType, entry.Prefab);
    for (const WorldToZoningTypeConfig& world : WorldToZoningItemConfigs) {
        // The subscript creates the world's entry even when it has no zoning items, so a lookup
        // then reports the missing zoning type and not a missing world.
        auto& items = m_WorldToZoneItemDB[world.WorldType];
        for (const ZoningTypeToItemConfig& zoning : world.ZoningTypeToItemConfigs)
            items.emplace(zoning.ZoningItemType, zoning.ItemPrefabs);
        m_WorldToPaletteDB.emplace(world.WorldType, world.WorldPalette);
    }
    // Without settings the label table stays empty: HasPaletteLabel is false for every label, and
    // the world palettes go unchecked.
    if (!paletteSettings) return;
    // The three lists share one table keyed by label. Assignment lets the later entry win, so a
    // label found in both colorConfig and floatConfig ends up with the floatConfig entry.
    for (const auto* list : {&paletteSettings->colorConfig, &paletteSettings->textureConfig, &paletteSettings->floatConfig})
        for (const PaletteSettings::MaterialConfig& config : *list) m_LabelToPaletteSettingsConfig[config.Label] = config;
    // Has to come last, because it looks labels up in the table completed just above.
    for (const WorldToZoningTypeConfig& world : WorldToZoningItemConfigs) CheckPaletteLabels(world.WorldPalette);
}

void GameConstant::CheckPaletteLabels(const Palette& palette) const {
    auto check = [&](const char* kind, const std::string& label) {
        if (!HasPaletteLabel(label))
            throw std::invalid_argument("palette " + palette.Source + ": " + kind + " label \"" + label +
                                        "\" is not defined in palette settings " + m_PaletteSettingsSource);
    };
    // Colours are checked first, then textures, then floats, which decides the label named in the
    // exception. The test is only whether the label is in the shared table, not which list defined
    // it.
    for (const auto& c : palette.colorConfigs) check("colour", c.Label);
    for (const auto& c : palette.textureConfigs) check("texture", c.Label);
    for (const auto& c : palette.floatConfigs) check("float", c.Label);
}

const Engine::Template& GameConstant::GetPrefabForInteractable(InteractableTypes type) const {
    auto it = m_InteractableDB.find(type);
    if (it == m_InteractableDB.end())
        throw std::out_of_range(Source + ": no interactable of type " + Number(type) + " in InteractableDB");
    // The reference points into the table, so it must not be kept across another InitGameDB call,
    // which clears the table. The same holds for the other lookups that return references.
    return it->second;
}

const std::vector<Engine::Template>& GameConstant::GetProbableZoningItemsFor(WorldTypes worldType,
                                                                             ZoningItemTypes zoningType) const {
    // Two separate searches let the message tell an unknown world from a known world that lacks
    // the zoning item type.
    auto world = m_WorldToZoneItemDB.find(worldType);
    if (world == m_WorldToZoneItemDB.end())
        throw std::out_of_range(Source + ": world " + Number(worldType) + " is not in WorldToZoningItemConfigs");
    auto items = world->second.find(zoningType);
    if (items == world->second.end())
        throw std::out_of_range(Source + ": world " + Number(worldType) + " has no zoning item type " +
                                Number(zoningType));
    return items->second;
}

const Palette& GameConstant::GetPaletteForWorld(WorldTypes worldType) const {
    auto it = m_WorldToPaletteDB.find(worldType);
    if (it == m_WorldToPaletteDB.end())
        throw std::out_of_range(Source + ": world " + Number(worldType) + " is not in WorldToZoningItemConfigs");
    return it->second;
}

const PaletteSettings::MaterialConfig& GameConstant::GetPaletteMaterialConfigForLabel(const std::string& label) const {
    // After InitGameDB with a null pointer every label fails here, and the message ends in "no
    // palette settings".
    auto it = m_LabelToPaletteSettingsConfig.find(label);
    if (it == m_LabelToPaletteSettingsConfig.end())
        throw std::out_of_range("palette label \"" + label + "\" is not defined in palette settings " +
                                m_PaletteSettingsSource);
    return it->second;
}

int GameConstant::GetLoopingNumber(int currentNumber, int maxNumber, int numberToLoopAfter) {
    // Numbers up to the maximum, including zero and negative ones, come back unchanged. The other
    // tests keep the loop point within 1..maxNumber, so the period below is at least 1 and the
    // remainder never divides by zero.
    if (maxNumber < 1 || numberToLoopAfter < 1 || numberToLoopAfter > maxNumber || currentNumber <= maxNumber)
        return currentNumber;
    // Each pass of "add numberToLoopAfter - maxNumber - 1" steps back one period; done in one go.
    const int period = maxNumber - numberToLoopAfter + 1;
    // With a maximum of 20 looping at 2 the period is 19: 22 gives 2 + 20 % 19 = 3, 39 gives 2 +
    // 37 % 19 = 20, and 40 gives 2 + 38 % 19 = 2. When the loop point equals the maximum, the
    // period is 1 and every larger number gives the maximum.
    return numberToLoopAfter + (currentNumber - numberToLoopAfter) % period;
}

bool GameConstant::FromJson(const nlohmann::json& asset, const std::string& source, Engine::FieldContext& ctx,
                            GameConstant& out) {
    // Everything is read into a local object, so `out` keeps its old contents if any part fails.
    GameConstant g;
    g.Source = source;
    if (!Engine::RecordReader(asset, source, ctx)
             .Key("LoggingLevel", g.LoggingLevel, kLoggingLevelNames)
             .Key("UseStandardPalette", g.UseStandardPalette)
             .Key("UseWorldSystem", g.UseWorldSystem)
             .Key("UseIneractables", g.UseIneractables)
             .Key("OverrideWorldIndex", g.OverrideWorldIndex)
             .Records("WorldToZoningItemConfigs",
                      [&](const nlohmann::json& j, const std::string& where) {
                          WorldToZoningTypeConfig world;
                          if (!ReadWorld(j, where, ctx, world)) return false;
                          g.WorldToZoningItemConfigs.push_back(std::move(world));
                          return true;
                      })
             .Records("InteractableDB",
                      [&](const nlohmann::json& j, const std::string& where) {
                          InteractableDict entry;
                          if (!Engine::RecordReader(j, where, ctx)
                                   .Key("InteractableType", entry.InteractableType, kInteractableTypesNames)
                                   .Key("Prefab", entry.Prefab)
                                   .Read())
                              return false;
                          g.InteractableDB.push_back(std::move(entry));
                          return true;
                      })
             .Key("LevelObjectPrefabFolderPaths", g.LevelObjectPrefabFolderPaths)
             .Read())
        return false;
    // Repeats can be found only once both lists are complete, so this follows the whole read.
    if (std::string repeated = g.FindRepeatedEntry(); !repeated.empty()) {
        ctx.error = repeated;
        return false;
    }
    // The lookup tables of `g` were never filled, so the result needs InitGameDB before its first
    // lookup, even if `out` had been initialised before.
    out = std::move(g);
    return true;
}

}  // namespace Tarvo::Tech

bool Engine::FieldCodec<Tarvo::Tech::GameConstant>::Read(const nlohmann::json& j, Tarvo::Tech::GameConstant& out,
                                                         FieldContext& ctx) {
    nlohmann::json tree;
    std::string source;
    // Open supplies both the tree and the source name that FromJson uses in its messages.
    if (!RecordReader::Open(j, ctx, "a game constant", "inline game constant", tree, source)) return false;
    return Tarvo::Tech::GameConstant::FromJson(tree, source, ctx, out);
}
