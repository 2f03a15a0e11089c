/*
 * Turns the upgrade asset into checked Config records. LoadContent reads a file and passes its
 * text to FromText, which parses it and passes the JSON to FromJson; the field codec at the end
 * enters at LoadContent for a path or at FromJson for an inline object. FromJson builds one
 * EntryReader per entry and lets ReadEntry fill a Config through it. Structural mistakes stop the
 * load with a message in the caller's error string, while numbers out of range are replaced and
 * logged.
 */
#include "idle_arcade/UpgradeData.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Resources.h"

namespace Tarvo::Tech::IdleArcade {

namespace {

// Used only to spot unknown keys. A field newly read in ReadEntry must be added here too, or it
// would be reported as ignored although it is used.
constexpr std::array<const char*, 7> kFields = {"Upgradable", "HasCost",    "StartingCost",   "GrowthFunction",
                                                "GrowthRate", "LinearRate", "MaxUpgradeLevel"};

// Reads one entry; every failure names the file and the entry.
class EntryReader {
public:
    // Keeps a reference to the entry, so the JSON must outlive the reader.
    EntryReader(const nlohmann::json& entry, std::string where) : m_Entry(entry), m_Where(std::move(where)) {}

    const std::string& Where() const { return m_Where; }
    // Called once the member is known, so later messages read like "UpgradeConfigs[1] (STYLIST_1)"
    // instead of giving the index alone.
    void Name(Upgradable upgradable) { m_Where += " (" + std::string(UpgradableName(upgradable)) + ")"; }

    // On success value points into the entry itself; nothing is copied.
    bool Field(const char* name, const nlohmann::json*& value, std::string& error) const {
        auto it = m_Entry.find(name);
        if (it == m_Entry.end()) return Fail(error, std::string("field \"") + name + "\" is missing");
        value = &*it;
        return true;
    }
    // Accepts only JSON integers, so 5.0 is refused as mistyped. The output is written only after
    // all checks pass.
    bool Int(const char* name, int32_t& out, std::string& error) const {
        const nlohmann::json* v = nullptr;
        if (!Field(name, v, error)) return false;
        if (!v->is_number_integer()) return Mistyped(name, "an integer", *v, error);
        // The library keeps unsigned and signed integers apart, and each is compared in its own
        // type. Read as int64_t, 18446744073709551615 would wrap to -1 and pass the range test.
        const bool fits = v->is_number_unsigned()
                              ? v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                              : v->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                    v->get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!fits) return Fail(error, std::string("field \"") + name + "\" is " + v->dump() + ", outside 32-bit range");
        out = v->get<int32_t>();
        return true;
    }
    // Integers are accepted as well, so a rate may be written as 2 or 2.0.
    bool Float(const char* name, float& out, std::string& error) const {
        const nlohmann::json* v = nullptr;
        if (!Field(name, v, error)) return false;
        if (!v->is_number()) return Mistyped(name, "a number", *v, error);
        // Read as double first, so that a value too large for float can be noticed before
        // narrowing.
        const double d = v->get<double>();
        // Beyond float range reads as infinite, which the range check then replaces.
        out = std::abs(d) > std::numeric_limits<float>::max() ? std::numeric_limits<float>::infinity()
                                                              : static_cast<float>(d);
        return true;
    }
    bool Bool(const char* name, bool& out, std::string& error) const {
        const nlohmann::json* v = nullptr;
        if (!Field(name, v, error)) return false;
        if (!v->is_boolean()) return Mistyped(name, "true or false", *v, error);
        out = v->get<bool>();
        return true;
    }
    // A string goes through fromName and an integer through fromValue, so "Linear" and 1 select
    // the same growth function. A number with a fraction is mistyped, while a well-typed value
    // that matches nothing is reported as naming no member.
    template <typename E>
    bool Enum(const char* name, E& out, std::optional<E> (*fromName)(std::string_view),
              std::optional<E> (*fromValue)(int64_t), std::string& error) const {
        const nlohmann::json* v = nullptr;
        if (!Field(name, v, error)) return false;
        std::optional<E> found;
        if (v->is_string())
            found = fromName(v->get<std::string>());
        else if (v->is_number_integer()) {
            // A number above the int64_t maximum would wrap when converted, so it is left as not
            // found.
            const bool huge = v->is_number_unsigned() &&
                              v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
            if (!huge) found = fromValue(v->get<int64_t>());
        } else {
            return Mistyped(name, "a member name or value", *v, error);
        }
        if (!found) return Fail(error, std::string("field \"") + name + "\" names no member: " + v->dump());
        out = *found;
        return true;
    }
    void Warn(const char* name, const std::string& value, const std::string& fallback) const {
        Engine::Log::Warning("{}: field \"{}\" is {}; using {}", m_Where, name, value, fallback);
    }

private:
    // Returns false so that a check can set the message and leave in one statement.
    bool Fail(std::string& error, const std::string& why) const {
        error = m_Where + ": " + why;
        return false;
    }
    bool Mistyped(const char* name, const char* expected, const nlohmann::json& v, std::string& error) const {
        return Fail(error, std::string("field \"") + name + "\" must be " + expected + ", found " + v.type_name() +
                               " " + v.dump());
    }

    const nlohmann::json& m_Entry;
    std::string m_Where;
};

std::optional<GrowthFunction> GrowthFromName(std::string_view name) {
    if (name == "Exponential") return GrowthFunction::Exponential;
    if (name == "Linear") return GrowthFunction::Linear;
    return std::nullopt;
}
std::optional<GrowthFunction> GrowthFromValue(int64_t value) {
    if (value == 0) return GrowthFunction::Exponential;
    if (value == 1) return GrowthFunction::Linear;
    return std::nullopt;
}

// Fills c in two stages: all seven fields are read with their types checked, then the ranges are
// corrected. The || chain stops at the first failure, so error describes that field, and no range
// warning is logged for an entry that is refused.
bool ReadEntry(EntryReader& r, const nlohmann::json& entry, UpgradeData::Config& c, std::string& error) {
    if (!r.Enum("Upgradable", c.Upgradable, &UpgradableFromName, &UpgradableFromValue, error)) return false;
    r.Name(c.Upgradable);
    if (!r.Bool("HasCost", c.HasCost, error) || !r.Int("StartingCost", c.StartingCost, error) ||
        !r.Enum("GrowthFunction", c.GrowthFunction, &GrowthFromName, &GrowthFromValue, error) ||
        !r.Float("GrowthRate", c.GrowthRate, error) || !r.Int("LinearRate", c.LinearRate, error) ||
        !r.Int("MaxUpgradeLevel", c.MaxUpgradeLevel, error))
        return false;

    // A default-constructed Config supplies the fallbacks, so they are defined only in the struct.
    const UpgradeData::Config defaults;
    // Zero is a valid starting cost; only negative values are replaced.
    if (c.StartingCost < 0) {
        r.Warn("StartingCost", std::to_string(c.StartingCost), std::to_string(defaults.StartingCost));
        c.StartingCost = defaults.StartingCost;
    }
    // Catches the infinity from Float, and also values too small for float: 1e-50 narrows to 0 and
    // becomes the default 1.
    if (!std::isfinite(c.GrowthRate) || c.GrowthRate <= 0.f) {
        r.Warn("GrowthRate", fmt::format("{}", c.GrowthRate), fmt::format("{}", defaults.GrowthRate));
        c.GrowthRate = defaults.GrowthRate;
    }
    if (c.LinearRate < 0) {
        r.Warn("LinearRate", std::to_string(c.LinearRate), std::to_string(defaults.LinearRate));
        c.LinearRate = defaults.LinearRate;
    }
    // At least one level is required, so 0 is replaced by 10 while 1 is kept.
    if (c.MaxUpgradeLevel < 1) {
        r.Warn("MaxUpgradeLevel", std::to_string(c.MaxUpgradeLevel), std::to_string(defaults.MaxUpgradeLevel));
        c.MaxUpgradeLevel = defaults.MaxUpgradeLevel;
    }
    // A misspelt key shows up here only when the correct one is present too; otherwise the missing
    // field has already refused the entry.
    for (auto& [key, _] : entry.items()) {
        bool known = false;
        for (const char* f : kFields) known = known || key == f;
        if (!known) Engine::Log::Warning("{}: unknown field \"{}\" is ignored", r.Where(), key);
    }
    return true;
}

}  // namespace

std::string_view GrowthFunctionName(GrowthFunction growth) {
    switch (growth) {
        case GrowthFunction::Exponential: return "Exponential";
        case GrowthFunction::Linear: return "Linear";
    }
    // Reached only for a value cast from outside the enumeration.
    return "UNKNOWN";
}

std::optional<UpgradeData> UpgradeData::FromJson(const nlohmann::json& asset, const std::string& source,
                                                 std::string& error) {
    if (!asset.is_object() || !asset.contains("UpgradeConfigs")) {
        error = source + ": expected an object with \"UpgradeConfigs\"";
        return std::nullopt;
    }
    // operator[] on a const object requires the key to exist, which the contains check above
    // ensures.
    const nlohmann::json& list = asset["UpgradeConfigs"];
    if (!list.is_array()) {
        error = source + ": \"UpgradeConfigs\" must be a list, found " + list.type_name();
        return std::nullopt;
    }
    UpgradeData data;
    data.Source = source;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        // Built before the object check so that its message can already give the entry's position.
        EntryReader reader(entry, source + ": UpgradeConfigs[" + std::to_string(i) + "]");
        if (!entry.is_object()) {
            error = reader.Where() + ": an entry must be an object, found " + entry.type_name();
            return std::nullopt;
        }
        Config config;
        if (!ReadEntry(reader, entry, config, error)) return std::nullopt;
        // Searches the entries accepted so far, so the new one must not be added until after this
        // test.
        if (data.Find(config.Upgradable)) {
            error = reader.Where() + ": a second entry for " + std::string(UpgradableName(config.Upgradable));
            return std::nullopt;
        }
        data.UpgradeConfigs.push_back(config);
    }
    // A missing upgradable is only a warning, so an asset may cover just some of them; an empty
    // list also loads, with eight warnings.
    for (Upgradable u : kAllUpgradables)
        if (!data.Find(u)) Engine::Log::Warning("{}: no entry for {}; it cannot be bought", source, UpgradableName(u));
    return data;
}

std::optional<UpgradeData> UpgradeData::FromText(std::string_view text, const std::string& source, std::string& error) {
    nlohmann::json asset;
    // parse throws on malformed text; the exception becomes an error message here, so callers need
    // only test the result.
    try {
        asset = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        error = source + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
    return FromJson(asset, source, error);
}

std::optional<UpgradeData> UpgradeData::LoadContent(const std::filesystem::path& contentDirectory,
                                                    std::string_view path, std::string& error) {
    std::string relative(path);
    // Checked before the join, because joining an absolute path with / would discard
    // contentDirectory.
    if (!Engine::Resources::IsSafePath(relative)) {
        error = "upgrade data path \"" + relative + "\" leaves the content folder";
        return std::nullopt;
    }
    // Only an exact ".json" counts as the extension: "config/UpgradeData" gains it, and a name
    // like "data.v2" becomes "data.v2.json".
    if (std::filesystem::path(relative).extension() != ".json") relative += ".json";
    const std::filesystem::path file = contentDirectory / relative;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string text(std::istreambuf_iterator<char>(in), {});
    return FromText(text, file.string(), error);
}

// The pointer refers into UpgradeConfigs, so adding entries or destroying the data can leave it
// dangling. Null means the upgradable has no entry.
const UpgradeData::Config* UpgradeData::Find(IdleArcade::Upgradable upgradable) const {
    for (const Config& c : UpgradeConfigs)
        if (c.Upgradable == upgradable) return &c;
    return nullptr;
}

}  // namespace Tarvo::Tech::IdleArcade

// A string is taken as a content path and an object as the asset itself; other JSON types are
// refused.
bool Engine::FieldCodec<Tarvo::Tech::IdleArcade::UpgradeData>::Read(const nlohmann::json& j,
                                                                    Tarvo::Tech::IdleArcade::UpgradeData& out,
                                                                    FieldContext& ctx) {
    using Tarvo::Tech::IdleArcade::UpgradeData;
    std::optional<UpgradeData> data;
    if (j.is_string()) {
        // The runtime in the context is preferred, with the current one as fallback; it is needed
        // only for paths, so inline data can be read without a runtime.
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
    // Assigned only after a full read, so a failure leaves out as it was.
    out = std::move(*data);
    return true;
}
