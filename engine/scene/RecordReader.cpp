/*
 * Reads JSON records by running a list of entries, each a key with its reader or a bare step.
 * Declaring calls only append to that list; Read() then checks the record's shape and keys and
 * runs the entries, stopping at the first fault. Errors all pass through the shared field context,
 * where Fail() puts the place and key in front of the reason. The static loaders are separate:
 * they turn a content path or file into the parsed tree that a reader is later built on.
 */
#include "engine/scene/RecordReader.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Resources.h"

namespace Engine {

// The key is copied because the lambda runs later, in Read(), when the caller's view may be gone.
// m_Where is also read only then, so a Name() from an earlier step shows in the item places.
RecordReader& RecordReader::Records(std::string_view key, ItemFn read, bool required) {
    std::string name(key);
    Entry entry{name, required, true, {}, {}};
    entry.read = [this, name, read = std::move(read)](const nlohmann::json& list, FieldContext&) {
        if (!list.is_array()) return Fail(name, std::string("expected a list, found ") + list.type_name());
        // With m_Where "a.json" and key "Costs", the second item is named "a.json, Costs[1]". The
        // first item that fails ends the list.
        for (size_t i = 0; i < list.size(); ++i)
            if (!read(list[i], m_Where + ", " + name + "[" + std::to_string(i) + "]")) return false;
        return true;
    };
    m_Entries.push_back(std::move(entry));
    return *this;
}

RecordReader& RecordReader::Then(std::function<bool()> step) {
    m_Entries.push_back({{}, false, true, {}, std::move(step)});
    return *this;
}

bool RecordReader::Declares(const std::string& key) const {
    // Steps are skipped because their key is empty; otherwise a record key "" would count as
    // declared.
    for (const Entry& e : m_Entries)
        if (!e.step && e.key == key) return true;
    return false;
}

bool RecordReader::Read() {
    // The message lists the required keys: with A and B required and a list given, it reads:
    // expected an object with "A", "B", found array.
    if (!m_Record.is_object()) {
        std::string required;
        for (const Entry& e : m_Entries)
            if (e.required) required.append(required.empty() ? " with \"" : ", \"").append(e.key).append("\"");
        return Fail("expected an object" + required + ", found " + m_Record.type_name());
    }
    if (m_Unknown == UnknownKeys::Fail)
        for (const auto& [key, value] : m_Record.items())
            if (!Declares(key)) return Fail("unknown key \"" + key + "\"");
    // Entries run in the order declared, not the order in the JSON, so a step can rely on the
    // fields of keys declared before it. Fields read before a fault keep their new values.
    for (const Entry& e : m_Entries) {
        if (e.step) {
            if (!e.step()) return false;
            continue;
        }
        auto it = m_Record.find(e.key);
        if (it == m_Record.end()) {
            if (e.required) return Fail(e.key, "is missing");
            continue;
        }
        // Cleared so that a failing reader's reason cannot carry text left by an earlier read.
        m_Ctx.error.clear();
        if (e.read(*it, m_Ctx)) continue;
        // List items and their readers have already written a full message, so wrapping it again
        // would name the place twice.
        return e.itemErrors ? false : Fail(e.key, m_Ctx.error);
    }
    if (m_Unknown == UnknownKeys::Warn)
        for (const auto& [key, value] : m_Record.items())
            if (!Declares(key)) Log::Warning("{}: unknown key \"{}\" is ignored", m_Where, key);
    return true;
}

bool RecordReader::Fail(std::string_view key, const std::string& reason) const {
    // `reason` may be m_Ctx.error itself, as Read() passes it; the whole message is built before
    // the assignment replaces that string.
    m_Ctx.error = m_Where + ": \"" + std::string(key) + "\": " + reason;
    return false;
}

bool RecordReader::Fail(const std::string& reason) const {
    m_Ctx.error = m_Where + ": " + reason;
    return false;
}

void RecordReader::Warn(std::string_view key, const std::string& reason) const {
    Log::Warning("{}: \"{}\": {}", m_Where, key, reason);
}

namespace {

// Parses `file`; its errors call it `name` and add `detail`.
std::optional<nlohmann::json> ParseFile(const std::filesystem::path& file, const std::string& name,
                                        const std::string& detail, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read" + detail;
        return std::nullopt;
    }
    std::string reason;
    std::optional<nlohmann::json> parsed = JsonText::Parse(std::string(std::istreambuf_iterator<char>(in), {}), reason);
    if (!parsed) error = name + ": not valid JSON (" + reason + ")";
    return parsed;
}

}  // namespace

std::optional<nlohmann::json> RecordReader::LoadFile(const std::string& file, std::string& error) {
    return ParseFile(file, file, "", error);
}

std::optional<nlohmann::json> RecordReader::LoadContent(const std::filesystem::path& contentDirectory,
                                                        std::string_view path, std::string& source, std::string& error) {
    source = std::string(path);
    // "palettes/Rose" becomes "palettes/Rose.json", and so does "palettes/Rose.json"; another
    // extension is kept and extended, as "Rose.v2" to "Rose.v2.json".
    if (std::filesystem::path(source).extension() != ".json") source += ".json";
    // Emptiness is tested on `path`, since `source` has become ".json" by now.
    if (path.empty() || !Resources::IsSafePath(source)) {
        error = "content path \"" + std::string(path) + "\" leaves the content folder";
        return std::nullopt;
    }
    const std::filesystem::path file = contentDirectory / source;
    return ParseFile(file, source, " (" + file.string() + ")", error);
}

std::optional<nlohmann::json> RecordReader::LoadContent(FieldContext& ctx, std::string_view path, std::string& source) {
    Runtime* runtime = ctx.runtime ? ctx.runtime : Runtime::Current();
    if (!runtime) {
        source = std::string(path);
        ctx.error = source + ": no runtime to find the content folder";
        return std::nullopt;
    }
    return LoadContent(runtime->Config().contentDirectory, path, source, ctx.error);
}

bool RecordReader::Open(const nlohmann::json& j, FieldContext& ctx, std::string_view what,
                        const std::string& inlineSource, nlohmann::json& tree, std::string& source) {
    if (j.is_string()) {
        // On failure LoadContent has already left its message in ctx.error, and `tree` is
        // untouched.
        auto loaded = LoadContent(ctx, j.get<std::string>(), source);
        if (!loaded) return false;
        tree = std::move(*loaded);
        return true;
    }
    if (j.is_object()) {
        tree = j;
        source = inlineSource;
        return true;
    }
    ctx.error = "expected " + std::string(what) + " (a content path or an object), found " + j.type_name();
    return false;
}

}  // namespace Engine
