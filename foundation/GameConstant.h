#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/scene/Template.h"
#include "engine/scene/RecordReader.h"
#include "foundation/Palette.h"
#include "foundation/PaletteSettings.h"

namespace Tarvo::Tech {

enum class LoggingLevel : int32_t { None = 0, Debug = 1 };
enum class InteractableTypes : int32_t { MoneyStack_3x = 0 };
// Worlds and zoning item kinds are plain numbers set in configuration; neither has named members.
enum class WorldTypes : int32_t {};
enum class ZoningItemTypes : int32_t {};

inline constexpr int WORLD_TYPES_NAMED_COUNT = 0;
inline constexpr auto kLoggingLevelNames =
    Engine::MakeEnumNames<LoggingLevel>("logging level", {{"None", LoggingLevel::None}, {"Debug", LoggingLevel::Debug}});
inline constexpr auto kInteractableTypesNames = Engine::MakeEnumNames<InteractableTypes>(
    "interactable type", {{"MoneyStack_3x", InteractableTypes::MoneyStack_3x}});

// The game-wide configuration asset, a content file such as content/config/GameConstant.json:
//   {"LoggingLevel": "None", "UseStandardPalette": true, "UseWorldSystem": false, "OverrideWorldIndex": -1,
//    "WorldToZoningItemConfigs": [{"WorldType": 0, "WorldPalette": "palettes/Rose",
//        "ZoningTypeToItemConfigs": [{"ZoningItemType": 0, "ItemPrefabs": ["Plant", "Sofa"]}]}],
//    "InteractableDB": [{"InteractableType": "MoneyStack_3x", "Prefab": "MoneyStack"}],
//    "LevelObjectPrefabFolderPaths": ["Assets/Art-Game/LevelObjects/"]}
// A repeated world, zoning item type (within a world) or interactable type is an error at load.
class GameConstant {
public:
    struct ZoningTypeToItemConfig {
        ZoningItemTypes ZoningItemType{};
        std::vector<Engine::Template> ItemPrefabs;
    };
    struct WorldToZoningTypeConfig {
        WorldTypes WorldType{};
        Palette WorldPalette;
        std::vector<ZoningTypeToItemConfig> ZoningTypeToItemConfigs;
    };
    struct InteractableDict {
        InteractableTypes InteractableType = InteractableTypes::MoneyStack_3x;
        Engine::Template Prefab;
    };

    Tech::LoggingLevel LoggingLevel = Tech::LoggingLevel::Debug;
    bool UseStandardPalette = false;
    bool UseWorldSystem = false;
    bool UseIneractables = false;
    int32_t OverrideWorldIndex = -1;
    std::vector<WorldToZoningTypeConfig> WorldToZoningItemConfigs;
    std::vector<InteractableDict> InteractableDB;
    std::vector<std::string> LevelObjectPrefabFolderPaths{"Assets/Art-Game/LevelObjects/"};
    std::string Source = "GameConstant";  // the file it was read from, for messages

    // Rebuilds the lookup tables. Throws std::invalid_argument, naming the file and the entry, for
    // a repeated type; the tables are then left empty. With the settings given, every label of every
    // world palette must be one of theirs: the tables are kept, and the first unknown label thrown.
    void InitGameDB(const PaletteSettings* paletteSettings);

    // Lookups throw std::out_of_range naming the missing key.
    const Engine::Template& GetPrefabForInteractable(InteractableTypes type) const;
    const std::vector<Engine::Template>& GetProbableZoningItemsFor(WorldTypes worldType,
                                                                  ZoningItemTypes zoningType) const;
    const Palette& GetPaletteForWorld(WorldTypes worldType) const;
    const PaletteSettings::MaterialConfig& GetPaletteMaterialConfigForLabel(const std::string& label) const;
    bool HasPaletteLabel(const std::string& label) const { return m_LabelToPaletteSettingsConfig.contains(label); }
    // Throws std::invalid_argument naming the palette's file and the first label the settings lack.
    void CheckPaletteLabels(const Palette& palette) const;
    const std::string& PaletteSettingsSource() const { return m_PaletteSettingsSource; }

    // Past the maximum, numbers cycle through numberToLoopAfter..maxNumber (21 of 20 looping at 2
    // gives 2). Returned unchanged when the arguments cannot loop (maximum below 1, loop point
    // outside 1..maximum).
    static int GetLoopingNumber(int currentNumber, int maxNumber, int numberToLoopAfter);

    // The whole asset checked: false with ctx.error naming `source` and the entry.
    static bool FromJson(const nlohmann::json& asset, const std::string& source, Engine::FieldContext& ctx,
                         GameConstant& out);
    // The first repeated type, as "<source>, <entry>: ...", or empty.
    std::string FindRepeatedEntry() const;

private:
    std::unordered_map<InteractableTypes, Engine::Template> m_InteractableDB;
    std::unordered_map<WorldTypes, std::unordered_map<ZoningItemTypes, std::vector<Engine::Template>>>
        m_WorldToZoneItemDB;
    std::unordered_map<WorldTypes, Palette> m_WorldToPaletteDB;
    std::unordered_map<std::string, PaletteSettings::MaterialConfig> m_LabelToPaletteSettingsConfig;
    std::string m_PaletteSettingsSource;
};

}  // namespace Tarvo::Tech

// Names its file ("config/GameConstant") or holds it inline.
template <>
struct Engine::FieldCodec<Tarvo::Tech::GameConstant> {
    static constexpr const char* TypeName() { return "game constant"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::GameConstant& out, FieldContext& ctx);
};
