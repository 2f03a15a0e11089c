#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"

namespace Engine {
class GameObject;
class Resources;
}  // namespace Engine

namespace Tarvo::Tech::IdleArcade {

// Which tile template and display template a picture colour stands for.
struct ColorSettings {
    Engine::Color Color;  // matched exactly, channel by channel at 8 bits
    std::string PlaceholderTile;
    std::string DisplayTemplate;
};

struct ZoneConfig {
    std::string Zone;  // template of an IZoneItem
    int32_t Cost = 0;
    Engine::Vector3 PosOffset;
    Engine::Vector3 RotOffset;  // Euler degrees
    bool ManualUnlock = false;
};

struct ZoneSettings {
    int32_t TileNumber = 0;
    std::vector<ZoneConfig> ZonesConfig;
};

// Tiles bought together; the first is the leader that carries the price label and the trigger.
struct TileUnlockSettings {
    std::vector<int32_t> TileNumbers;
    int32_t Cost = 0;
    int32_t DependentTile = -1;  // the tile whose unlock offers this group; -1: none
    bool LazyUnlock = false;     // hidden, not offered, until DependentTile unlocks
    Engine::Vector3 PosCanvas, RotCanvas, PosTrigger, RotTrigger;
};

// The map builder's configuration asset, a JSON file under content/resources. Templates are
// named as in content/templates; the picture is a resource path.
struct MapObject {
    static constexpr float kDefaultSpacing = 16.f;

    std::string MapTexture;
    float Spacing = kDefaultSpacing;
    std::string UnlockUITemplate;
    std::string TriggerTemplate;
    std::string BoundaryObject;
    std::vector<::Tarvo::Tech::IdleArcade::ColorSettings> ColorSettings;
    std::vector<::Tarvo::Tech::IdleArcade::ZoneSettings> ZoneSettings;
    std::vector<::Tarvo::Tech::IdleArcade::TileUnlockSettings> TileUnlockSettings;
    std::vector<int32_t> TileToBeAvailableAtStart;
    std::vector<int32_t> TilesToIgnoreBoundaryWalls;

    // Errors name `file` and the entry; bad optional values take their default with a warning.
    static std::optional<MapObject> Parse(const nlohmann::json& json, const std::string& file, std::string& error);
    static std::optional<MapObject> Load(const Engine::Resources& resources, const std::string& path,
                                         std::string& error);
    nlohmann::json ToJson() const;
    bool WriteFile(const std::filesystem::path& file, std::string& error) const;

    // Relinks each tile under "TilesParent" to the label and trigger found on it, and copies the
    // hand-placed poses of the groups' labels and triggers back
    // into the settings.
    void GenerateFromScene(Engine::GameObject& tilesParent);
};

// The 8-bit RGBA key a colour matches pixels by.
uint32_t PackColor(const Engine::Color& color);
uint32_t PackColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace Tarvo::Tech::IdleArcade
