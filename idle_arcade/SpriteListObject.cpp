/*
 * Loads lists of picture names and picks the one for a level. A field may hold a path, an inline
 * object or null; a path goes through LoadContent, which reads the file and passes the parsed JSON
 * to FromJson, while an inline object goes there directly. Both forms therefore obey the same
 * checks. Failures come back as an empty optional with the reason in the error text.
 */
#include "idle_arcade/SpriteListObject.h"

#include <fstream>
#include <sstream>

#include "engine/core/Runtime.h"

namespace Tarvo::Tech::IdleArcade {

size_t SpriteListObject::IndexForLevel(int level) const {
    // Leaves before the remainder below, which would divide by zero on an empty list.
    if (Sprites.empty()) return 0;
    const long long n = static_cast<long long>(Sprites.size());
    // Levels below 1 (never stored, but guarded) wrap like the rest.
    const long long index = ((static_cast<long long>(level) - 1) % n + n) % n;
    return static_cast<size_t>(index);
}

const std::string& SpriteListObject::SpriteForLevel(int level) const {
    // The function returns a reference, so the empty name must outlive the call; a local string
    // would leave it dangling.
    static const std::string kNone;
    return Sprites.empty() ? kNone : Sprites[IndexForLevel(level)];
}

std::optional<SpriteListObject> SpriteListObject::FromJson(const nlohmann::json& asset, const std::string& source,
                                                           std::string& error) {
    if (!asset.is_object()) {
        error = source + ": expected {\"Sprites\": [...]}, found " + asset.type_name();
        return std::nullopt;
    }
    // An object without "Sprites" passes and gives an empty list.
    SpriteListObject list;
    list.Source = source;
    for (auto& [key, value] : asset.items()) {
        if (key != "Sprites") {
            error = source + ": unknown key \"" + key + "\"";
            return std::nullopt;
        }
        if (!value.is_array()) {
            error = source + ": \"Sprites\" must be a list of picture names";
            return std::nullopt;
        }
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_string()) {
                error = source + ": \"Sprites\" entry " + std::to_string(i) + " is not a picture name";
                return std::nullopt;
            }
            list.Sprites.push_back(value[i].get<std::string>());
        }
    }
    return list;
}

std::optional<SpriteListObject> SpriteListObject::LoadContent(const std::filesystem::path& contentDirectory,
                                                              std::string_view path, std::string& error) {
    std::string relative(path);
    // The extension is added only when missing, so "config/A" and "config/A.json" name the same
    // file.
    if (!relative.ends_with(".json")) relative += ".json";
    const std::filesystem::path file = contentDirectory / relative;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "sprite list " + file.string() + " cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off; broken JSON comes back as a discarded value, tested
    // next.
    nlohmann::json asset = nlohmann::json::parse(text.str(), nullptr, false);
    if (asset.is_discarded()) {
        error = "sprite list " + file.string() + " is not valid JSON";
        return std::nullopt;
    }
    return FromJson(asset, relative, error);
}

}  // namespace Tarvo::Tech::IdleArcade

bool Engine::FieldCodec<Tarvo::Tech::IdleArcade::SpriteListObject>::Read(
    const nlohmann::json& j, Tarvo::Tech::IdleArcade::SpriteListObject& out, FieldContext& ctx) {
    using Tarvo::Tech::IdleArcade::SpriteListObject;
    std::optional<SpriteListObject> list;
    // Null is a valid way to say no pictures, and it clears whatever the field held.
    if (j.is_null()) {
        out = {};
        return true;
    }
    if (j.is_string()) {
        // The runtime is needed only to find the content folder, so inline lists can be read
        // without one.
        Runtime* runtime = ctx.runtime ? ctx.runtime : Runtime::Current();
        if (!runtime) {
            ctx.error = "no runtime to find the content folder";
            return false;
        }
        list = SpriteListObject::LoadContent(runtime->Config().contentDirectory, j.get<std::string>(), ctx.error);
    } else if (j.is_object()) {
        list = SpriteListObject::FromJson(j, "inline sprite list", ctx.error);
    } else {
        return Detail::Fail(ctx, "a sprite list path or object", j);
    }
    // The error text is already set here, and out keeps its old value.
    if (!list) return false;
    out = std::move(*list);
    return true;
}
