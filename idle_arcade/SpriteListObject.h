#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace Tarvo::Tech::IdleArcade {

// A configuration asset listing one picture name per upgrade level: a content file such as
// content/config/Sprites_Stylist.json, {"Sprites": ["Icons/Stylist_1", ...]}.
struct SpriteListObject {
    std::vector<std::string> Sprites;
    std::string Source;  // where it was read from, for messages

    // The picture for level `level` (1 = the first): entry level - 1, wrapping around the list;
    // empty when the list is.
    const std::string& SpriteForLevel(int level) const;
    // The index SpriteForLevel uses; 0 for an empty list.
    size_t IndexForLevel(int level) const;

    static std::optional<SpriteListObject> FromJson(const nlohmann::json& asset, const std::string& source,
                                                    std::string& error);
    // `path` is relative to the content folder, with or without ".json".
    static std::optional<SpriteListObject> LoadContent(const std::filesystem::path& contentDirectory,
                                                       std::string_view path, std::string& error);
};

}  // namespace Tarvo::Tech::IdleArcade

// A field names the asset ("config/Sprites_Stylist") or holds it inline ({"Sprites": [...]}).
template <>
struct Engine::FieldCodec<Tarvo::Tech::IdleArcade::SpriteListObject> {
    static constexpr const char* TypeName() { return "sprite list"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::IdleArcade::SpriteListObject& out, FieldContext& ctx);
};
