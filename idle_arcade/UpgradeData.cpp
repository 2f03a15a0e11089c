/*
 * Reads the upgrade price asset from JSON and accepts or refuses it as a whole. FromText and
 * LoadContent each obtain a JSON value and pass it to FromJson, which runs ReadEntry on the
 * entries, refuses duplicates and warns about upgradables that have none. Data is returned only
 * once the entire read has succeeded; otherwise the result is empty and the error text says why.
 * The field codec at the end uses LoadContent for a string and FromJson for an inline object.
 */
#include "idle_arcade/UpgradeData.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/RecordReader.h"

namespace Tarvo::Tech::IdleArcade {

namespace {

// Reads one entry: every field must be present; values of the right type that make no sense
// take their defaults, each with a warning.
bool ReadEntry(const nlohmann::json& entry, const std::string& where, Engine::FieldContext& ctx,
               UpgradeData::Config& c) {
    Engine::RecordReader r(entry, where, ctx);
    r.Unknown(Engine::UnknownKeys::Warn)
        .Required("Upgradable", c.Upgradable, kUpgradableNames)
        .Then([&] {
            // The upgradable is read first so that the reader has the entry's name before it gets
            // to the other fields.
            r.Name(kUpgradableNames.ToName(c.Upgradable));
            return true;
        })
        .Required("HasCost", c.HasCost)
        .Required("StartingCost", c.StartingCost)
        .Required("GrowthFunction", c.GrowthFunction, kGrowthFunctionNames)
        .Required("GrowthRate", c.GrowthRate)
        .Required("LinearRate", c.LinearRate)
        .Required("MaxUpgradeLevel", c.MaxUpgradeLevel)
        .Then([&] {
            // The fallbacks come from Config's own member initialisers, so changing those changes
            // what a bad value turns into.
            const UpgradeData::Config defaults;
            auto fallBack = [&](const char* key, auto& value, auto fallback, bool bad) {
                if (!bad) return;
                r.Warn(key, fmt::format("is {}; using {}", value, fallback));
                value = fallback;
            };
            // Zero is a valid starting cost, so only negative values fall back: -5 becomes 0 with
            // a warning, while 0 stays without one.
            fallBack("StartingCost", c.StartingCost, defaults.StartingCost, c.StartingCost < 0);
            // Written as a negated comparison so that NaN also counts as bad; a plain test for <=
            // 0 would let it through.
            fallBack("GrowthRate", c.GrowthRate, defaults.GrowthRate, !(c.GrowthRate > 0.f));
            fallBack("LinearRate", c.LinearRate, defaults.LinearRate, c.LinearRate < 0);
            fallBack("MaxUpgradeLevel", c.MaxUpgradeLevel, defaults.MaxUpgradeLevel, c.MaxUpgradeLevel < 1);
            return true;
        });
    return r.Read();
}

}  // namespace

std::optional<UpgradeData> UpgradeData::FromJson(const nlohmann::json& asset, const std::string& source,
                                                 std::string& error) {
    UpgradeData data;
    data.Source = source;
    Engine::FieldContext ctx;
    Engine::RecordReader r(asset, source, ctx);
    r.Unknown(Engine::UnknownKeys::Warn)
        .Records(
            "UpgradeConfigs",
            [&](const nlohmann::json& entry, const std::string& where) {
                Config config;
                if (!ReadEntry(entry, where, ctx, config)) return false;
                // Checked before the push, while data holds only the earlier entries; afterwards
                // the entry would find itself.
                if (data.Find(config.Upgradable)) {
                    ctx.error = where + " (" + std::string(kUpgradableNames.ToName(config.Upgradable)) +
                                "): a second entry for " + std::string(kUpgradableNames.ToName(config.Upgradable));
                    return false;
                }
                data.UpgradeConfigs.push_back(config);
                return true;
            },
            true);
    if (!r.Read()) {
        error = ctx.error;
        return std::nullopt;
    }
    // A missing upgradable is only a warning, so an asset that prices some of them still loads.
    for (Upgradable u : kAllUpgradables)
        if (!data.Find(u))
            Engine::Log::Warning("{}: no entry for {}; it cannot be bought", source, kUpgradableNames.ToName(u));
    return data;
}

std::optional<UpgradeData> UpgradeData::FromText(std::string_view text, const std::string& source, std::string& error) {
    std::optional<nlohmann::json> asset = Engine::JsonText::Parse(text, error);
    if (!asset) {
        // Here error still holds the parser's message, which is copied into the new text before
        // the assignment replaces it.
        error = source + ": not valid JSON (" + error + ")";
        return std::nullopt;
    }
    return FromJson(*asset, source, error);
}

std::optional<UpgradeData> UpgradeData::LoadContent(const std::filesystem::path& contentDirectory,
                                                    std::string_view path, std::string& error) {
    std::string source;
    auto asset = Engine::RecordReader::LoadContent(contentDirectory, path, source, error);
    if (!asset) return std::nullopt;
    // The reader's LoadContent fills in source; joined to the content folder, it lets messages
    // give the file's path.
    return FromJson(*asset, (contentDirectory / source).string(), error);
}

// Null when there is no entry. The pointer leads into UpgradeConfigs, so adding entries or
// destroying the data can leave it dangling.
const UpgradeData::Config* UpgradeData::Find(IdleArcade::Upgradable upgradable) const {
    for (const Config& c : UpgradeConfigs)
        if (c.Upgradable == upgradable) return &c;
    return nullptr;
}

}  // namespace Tarvo::Tech::IdleArcade

bool Engine::FieldCodec<Tarvo::Tech::IdleArcade::UpgradeData>::Read(const nlohmann::json& j,
                                                                    Tarvo::Tech::IdleArcade::UpgradeData& out,
                                                                    FieldContext& ctx) {
    using Tarvo::Tech::IdleArcade::UpgradeData;
    std::optional<UpgradeData> data;
    if (j.is_string()) {
        // Only a path needs a runtime, for its content folder; inline data is read without one.
        // The context's runtime takes precedence over the current one.
        Runtime* runtime = ctx.runtime ? ctx.runtime : Runtime::Current();
        if (!runtime) {
            ctx.error = "no runtime to find the content folder";
            return false;
        }
        data = UpgradeData::LoadContent(runtime->Config().contentDirectory, j.get<std::string>(), ctx.error);
    } else if (j.is_object()) {
        data = UpgradeData::FromJson(j, "inline upgrade data", ctx.error);
    } else {
        return Detail::Fail(ctx, "an upgrade data path or object", j);
    }
    if (!data) return false;
    // Assigned only after a successful read, so a failure leaves the caller's value as it was.
    out = std::move(*data);
    return true;
}
