#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/FieldCodec.h"
#include "engine/scene/Template.h"
#include "foundation/Particles.h"

namespace Tarvo::Tech {

// A colour scheme for the scene: values by label (each label names one property of one shared
// material through PaletteSettings), particle templates, fog and ambient light.
// A content file such as content/palettes/Rose.json:
//   {"colorConfigs": [{"Label": "Floor", "Color": "#F6D9E3"}], "textureConfigs": [{"Label": "Wall",
//    "Texture": "WallPaper"}], "floatConfigs": [{"Label": "Gloss", "Value": 0.4}],
//    "particlePrefabConfigs": [{"Label": "Confetti", "ParticlePrefab": "ConfettiBurst"}],
//    "fogColor": "#FFFFFF", "ambientLightColor": [0.4, 0.4, 0.4]}
struct Palette {
    struct ColorConfig {
        std::string Label;
        Engine::Color Color;
    };
    struct TextureConfig {
        std::string Label;
        std::string Texture;  // picture name
    };
    struct FloatConfig {
        std::string Label;
        float Value = 0;
    };
    struct ParticlePrefabConfig {
        Particles Label = Particles::Confetti;
        Engine::Template ParticlePrefab;
    };

    std::vector<ColorConfig> colorConfigs;
    std::vector<TextureConfig> textureConfigs;
    std::vector<FloatConfig> floatConfigs;
    std::vector<ParticlePrefabConfig> particlePrefabConfigs;
    Engine::Color fogColor = Engine::Color::Black();
    Engine::Color ambientLightColor = Engine::Color::Black();
    std::string Source;  // the file it was read from, for messages

    // False with ctx.error naming `source` and the entry.
    static bool FromJson(const nlohmann::json& asset, const std::string& source, Engine::FieldContext& ctx,
                         Palette& out);
};

}  // namespace Tarvo::Tech

// A palette field names its file ("palettes/Rose") or holds it inline.
template <>
struct Engine::FieldCodec<Tarvo::Tech::Palette> {
    static constexpr const char* TypeName() { return "palette"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::Palette& out, FieldContext& ctx);
};
// null is none.
template <>
struct Engine::FieldCodec<std::optional<Tarvo::Tech::Palette>> {
    static constexpr const char* TypeName() { return "palette or none"; }
    static bool Read(const nlohmann::json& j, std::optional<Tarvo::Tech::Palette>& out, FieldContext& ctx);
};
