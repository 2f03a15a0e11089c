/*
 * Picks a picture name for an upgrade level and loads the list of names from JSON. A configuration
 * field may hold null, a content path or an inline object; the path and object forms both end in
 * FromJson, so they are checked alike. Failures come back as an empty optional or false, with the
 * reason in the error string.
 */
#include "idle_arcade/SpriteListObject.h"

#include "engine/core/Runtime.h"
#include "engine/scene/RecordReader.h"

namespace Tarvo::Tech::IdleArcade {

size_t SpriteListObject::IndexForLevel(int level) const {
    if (Sprites.empty()) return 0;
    // Signed arithmetic is needed because level - 1 can be negative. With three sprites, level 4
    // gives index 0, and level 0 gives (-1 + 3) % 3 = 2.
    const long long n = static_cast<long long>(Sprites.size());
    // Levels below 1 (never stored, but guarded) wrap like the rest.
    const long long index = ((static_cast<long long>(level) - 1) % n + n) % n;
    return static_cast<size_t>(index);
}

const std::string& SpriteListObject::SpriteForLevel(int level) const {
    // Static because the function returns a reference, which must outlive the call even when the
    // list is empty.
    static const std::string kNone;
    return Sprites.empty() ? kNone : Sprites[IndexForLevel(level)];
}

std::optional<SpriteListObject> SpriteListObject::FromJson(const nlohmann::json& asset, const std::string& source,
                                                           std::string& error) {
    SpriteListObject list;
    list.Source = source;
    Engine::FieldContext ctx;
    if (!Engine::RecordReader(asset, source, ctx).Key("Sprites", list.Sprites).Read()) {
        error = ctx.error;
        return std::nullopt;
    }
    return list;
}

std::optional<SpriteListObject> SpriteListObject::LoadContent(const std::filesystem::path& contentDirectory,
                                                              std::string_view path, std::string& error) {
    std::string source;
    auto asset = Engine::RecordReader::LoadContent(contentDirectory, path, source, error);
    if (!asset) return std::nullopt;
    return FromJson(*asset, source, error);
}

}  // namespace Tarvo::Tech::IdleArcade

bool Engine::FieldCodec<Tarvo::Tech::IdleArcade::SpriteListObject>::Read(
    const nlohmann::json& j, Tarvo::Tech::IdleArcade::SpriteListObject& out, FieldContext& ctx) {
    using Tarvo::Tech::IdleArcade::SpriteListObject;
    std::optional<SpriteListObject> list;
    // Null is a valid value meaning an empty list, and it clears whatever out held before.
    if (j.is_null()) {
        out = {};
        return true;
    }
    if (j.is_string()) {
        // The context's own runtime takes precedence over the current one. Only the path form
        // needs a runtime; an inline list reads without it.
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
    // The loaders were given ctx.error directly, so the reason for the failure is already in
    // place.
    if (!list) return false;
    out = std::move(*list);
    return true;
}
