/*
 * Loads the configuration tree from its file or, on a first run, from the shipped seed, and writes
 * it back on request. The constructor fixes both paths and calls Load, which leaves m_Root empty
 * when nothing usable is found, so readers fall back to defaults. Later changes stay in memory
 * until Save.
 */
#include "core/Config.h"

#include "engine/base/JsonText.h"

#include <system_error>

#include <fmt/format.h>

#include "logging/Log.h"
#include "engine/storage/AtomicFile.h"

namespace Vestra {

namespace fs = std::filesystem;

// An empty data directory means the current working directory, so a store built this way has a
// file path.
Config::Config(fs::path dataDirectory, fs::path seedFile)
    : m_Path((dataDirectory.empty() ? fs::current_path() : dataDirectory) / FILE_NAME), m_SeedPath(std::move(seedFile)) {
    Load(m_SeedPath);
}

// Reads the seed file afresh at each call, so changes to m_Root do not affect the answer.
std::optional<PropertyTree> Config::GetShippedPropertyTree(std::string_view key) const {
    if (m_SeedPath.empty()) return std::nullopt;
    ::Engine::ReadResult seed = ::Engine::AtomicFile(m_SeedPath).Read();
    if (seed.status != ::Engine::ReadStatus::Ok) return std::nullopt;
    std::optional<PropertyTree> tree = Parse(seed.bytes, m_SeedPath);
    return tree ? tree->GetPropertyTree(key) : std::nullopt;
}

std::string Config::SourceName() const { return m_Path.empty() ? std::string("the configuration") : m_Path.string(); }

std::optional<PropertyTree> Config::Parse(const std::string& bytes, const fs::path& from) {
    std::string error;
    Engine::JsonText::Options options;
    // Lets hand-written files carry comments, which the JSON standard does not allow.
    options.comments = true;
    std::optional<nlohmann::json> parsed = Engine::JsonText::Parse(bytes, error, options);
    if (!parsed) {
        Log::Error(fmt::format("Config: {} is not valid JSON ({}); every node takes its defaults", from.string(), error));
        return std::nullopt;
    }
    nlohmann::json& json = *parsed;
    if (!json.is_object()) {
        Log::Error(fmt::format("Config: {} must hold a JSON object of nodes, not {}; every node takes its defaults",
                               from.string(), json.type_name()));
        return std::nullopt;
    }
    return PropertyTree(std::move(json));
}

void Config::Load(const fs::path& seedFile) {
    ::Engine::ReadResult file = ::Engine::AtomicFile(m_Path).Read();
    if (file.status == ::Engine::ReadStatus::Ok) {
        // A file that exists but does not parse is left on disk, and the seed does not replace it.
        if (auto tree = Parse(file.bytes, m_Path)) m_Root = std::move(*tree);
        return;
    }
    // A failed read is not an absent file: going on to the seed here could overwrite settings that
    // were merely unreadable this time.
    if (file.status == ::Engine::ReadStatus::Failed) {
        Log::Error(fmt::format("Config: {}; every node takes its defaults", file.error));
        return;
    }
    ::Engine::ReadResult seed = ::Engine::AtomicFile(seedFile).Read();
    if (seed.status != ::Engine::ReadStatus::Ok) {
        Log::Warning(fmt::format("Config: no {} and no seed at {}; every node takes its defaults", m_Path.string(),
                                 seedFile.string()));
        return;
    }
    std::optional<PropertyTree> tree = Parse(seed.bytes, seedFile);
    // A damaged seed is not copied, so the next start tries the seed again.
    if (!tree) return;
    // Taken over before the copy is written, so a failed write does not cost this run its
    // settings.
    m_Root = std::move(*tree);
    std::error_code ec;
    // The error code is not examined: if the directory is missing, the write below fails and
    // reports it.
    fs::create_directories(m_Path.parent_path(), ec);
    std::string error;
    // Writes the seed's own bytes, so its comments survive until the first Save, which writes the
    // parsed tree without them.
    if (!::Engine::AtomicFile(m_Path).Write(seed.bytes, false, error))
        Log::Error(
            fmt::format("Config: could not copy the seed {} to {}: {}", seedFile.string(), m_Path.string(), error));
}

bool Config::Save(std::string* error) const {
    std::string why;
    if (m_Path.empty()) {
        why = "the configuration is not backed by a file";
    } else {
        std::error_code ec;
        fs::create_directories(m_Path.parent_path(), ec);
        if (::Engine::AtomicFile(m_Path).Write(m_Root.Json().dump(2), true, why)) return true;
    }
    Log::Error(fmt::format("Config: could not save: {}", why));
    // The reason is logged in either case; the caller's string is optional and stays untouched on
    // success.
    if (error) *error = why;
    return false;
}

}  // namespace Vestra
