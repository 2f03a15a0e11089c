/*
 * Checks and looks up the fields of a JSON object, and loads whole JSON assets from the content
 * folder. Failures are reported by a false or empty result with the message in ctx.error. Open
 * takes a string as a path for LoadContent and an object as the asset itself.
 */
#include "foundation/AssetReader.h"

#include <fstream>
#include <iterator>

#include "engine/core/Runtime.h"
#include "engine/services/Resources.h"

namespace Tarvo::Tech {

bool AssetReader::Expect(std::initializer_list<std::string_view> known) {
    if (!m_Object.is_object()) return Fail(std::string("expected an object, found ") + m_Object.type_name());
    for (const auto& [key, value] : m_Object.items()) {
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found) return Fail("unknown field \"" + key + "\"");
    }
    return true;
}

const nlohmann::json* AssetReader::Find(std::string_view key) const {
    if (!m_Object.is_object()) return nullptr;
    auto it = m_Object.find(key);
    return it == m_Object.end() ? nullptr : &*it;
}

// Replaces any earlier message in ctx.error, so a caller that wants to keep the inner one must
// include it in its own, as Read does.
bool AssetReader::Fail(const std::string& message) const {
    m_Ctx.error = m_Where + ": " + message;
    return false;
}

std::optional<nlohmann::json> AssetReader::LoadContent(Engine::FieldContext& ctx, std::string_view path,
                                                       std::string& source) {
    source = std::string(path);
    // "palettes/Rose" becomes "palettes/Rose.json", but "Rose.v2" has the extension ".v2" and
    // becomes "Rose.v2.json".
    if (std::filesystem::path(source).extension() != ".json") source += ".json";
    // The check runs on the completed name, before it is joined to the content folder and opened.
    if (source.empty() || !Engine::Resources::IsSafePath(source)) {
        ctx.error = "asset path \"" + std::string(path) + "\" leaves the content folder";
        return std::nullopt;
    }
    // The context's own runtime takes precedence over the current one, since it decides which
    // content folder is read.
    Engine::Runtime* runtime = ctx.runtime ? ctx.runtime : Engine::Runtime::Current();
    if (!runtime) {
        ctx.error = source + ": no runtime to find the content folder";
        return std::nullopt;
    }
    const std::filesystem::path file = runtime->Config().contentDirectory / source;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ctx.error = source + ": cannot be read (" + file.string() + ")";
        return std::nullopt;
    }
    std::string text(std::istreambuf_iterator<char>(in), {});
    // The parser throws on malformed text; the catch turns that into the same error result as an
    // unreadable file.
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        ctx.error = source + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

bool AssetReader::Open(const nlohmann::json& j, Engine::FieldContext& ctx, std::string_view what,
                       const std::string& inlineSource, nlohmann::json& tree, std::string& source) {
    if (j.is_string()) {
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

}  // namespace Tarvo::Tech
