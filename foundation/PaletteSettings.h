#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace Tarvo::Tech {

// The material table of the palette system: each label names one property (ShaderFieldName) of one
// shared material. A content file such as content/config/PaletteSettings.json:
//   {"colorConfig": [{"Label": "Floor", "Material": "Floor", "ShaderFieldName": "_Color"}],
//    "textureConfig": [...], "floatConfig": [...]}
struct PaletteSettings {
    struct MaterialConfig {
        std::string Label;
        std::string Material;  // name in the engine's material library
        std::string ShaderFieldName;
    };

    std::vector<MaterialConfig> colorConfig;
    std::vector<MaterialConfig> textureConfig;
    std::vector<MaterialConfig> floatConfig;
    std::string Source;  // the file it was read from, for messages

    // False with ctx.error naming `source` and the entry; every field of an entry is required.
    static bool FromJson(const nlohmann::json& asset, const std::string& source, Engine::FieldContext& ctx,
                         PaletteSettings& out);
};

}  // namespace Tarvo::Tech

// Names its file ("config/PaletteSettings") or holds it inline; null is none.
template <>
struct Engine::FieldCodec<std::optional<Tarvo::Tech::PaletteSettings>> {
    static constexpr const char* TypeName() { return "palette settings or none"; }
    static bool Read(const nlohmann::json& j, std::optional<Tarvo::Tech::PaletteSettings>& out, FieldContext& ctx);
};
