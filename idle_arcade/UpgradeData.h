#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "idle_arcade/Upgradable.h"

namespace Tarvo::Tech::IdleArcade {

enum class GrowthFunction : int32_t { Exponential = 0, Linear = 1 };

inline constexpr auto kGrowthFunctionNames = Engine::MakeEnumNames<GrowthFunction>(
    "growth function", {{"Exponential", GrowthFunction::Exponential}, {"Linear", GrowthFunction::Linear}});

// The configuration asset that prices every upgradable: a content file such as
// content/config/UpgradeData.json, {"UpgradeConfigs": [{"Upgradable": "CASHIER", ...}, ...]}.
// Enumerations are written by member name or by value. Every field of an entry must be present.
struct UpgradeData {
    struct Config {
        IdleArcade::Upgradable Upgradable = IdleArcade::Upgradable::CASHIER;
        bool HasCost = true;  // descriptive only; prices never read it
        int32_t StartingCost = 0;
        IdleArcade::GrowthFunction GrowthFunction = IdleArcade::GrowthFunction::Exponential;
        float GrowthRate = 1.0f;
        int32_t LinearRate = 10;
        int32_t MaxUpgradeLevel = 10;
    };

    // The shipped asset, relative to the content folder (".json" is added).
    static constexpr const char* kDefaultPath = "config/UpgradeData";

    std::vector<Config> UpgradeConfigs;
    std::string Source;  // where it was read from, for messages; empty when never loaded

    // Validates a whole asset: a missing or mistyped field, an unknown member or a second entry for
    // one upgradable is an error naming `source` and the entry; out-of-range values take their
    // defaults with a warning. No partial asset is returned.
    static std::optional<UpgradeData> FromJson(const nlohmann::json& asset, const std::string& source,
                                               std::string& error);
    static std::optional<UpgradeData> FromText(std::string_view text, const std::string& source, std::string& error);
    // `path` is relative to the content folder, with or without ".json".
    static std::optional<UpgradeData> LoadContent(const std::filesystem::path& contentDirectory, std::string_view path,
                                                  std::string& error);

    const Config* Find(IdleArcade::Upgradable upgradable) const;
};

}  // namespace Tarvo::Tech::IdleArcade

// A scene field names the asset ("config/UpgradeData") or holds it inline as an object; the file is
// read and checked while the scene loads, so a bad asset stops the load with its reason.
template <>
struct Engine::FieldCodec<Tarvo::Tech::IdleArcade::UpgradeData> {
    static constexpr const char* TypeName() { return "upgrade data"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::IdleArcade::UpgradeData& out, FieldContext& ctx);
};
