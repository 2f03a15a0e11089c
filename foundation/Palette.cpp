/*
 * Turns palette JSON into a Palette value. The field codecs open a named file or inline object and
 * pass the tree to FromJson, which reads the lists through per-entry callbacks, then the two
 * colours. Results are built in locals and moved to the output only once reading has succeeded, so
 * a failed read leaves the caller's palette as it was.
 */
#include "foundation/Palette.h"

#include "engine/scene/RecordReader.h"

namespace Tarvo::Tech {

namespace {

// One list of labelled configs; every label must be named.
template <typename Config, typename T>
Engine::RecordReader::ItemFn LabelledList(std::vector<Config>& list, T Config::*value, const char* valueKey,
                                          Engine::FieldContext& ctx) {
    // value and valueKey are copied because they are parameters that end when LabelledList
    // returns. list and ctx stay references, so the callback must not outlive the Palette being
    // filled.
    return [&list, value, valueKey, &ctx](const nlohmann::json& j, const std::string& where) {
        Config c;
        Engine::RecordReader r(j, where, ctx);
        // The member pointer picks the field: with &FloatConfig::Value and "Value", an entry
        // labelled "Gloss" with 0.4 stores 0.4 in c.Value.
        if (!r.Key("Label", c.Label)
                 .Then([&] { return !c.Label.empty() || r.Fail("Label", "is missing or empty"); })
                 .Key(valueKey, c.*value)
                 .Read())
            return false;
        // Labels are not compared, so two entries with the same label are both kept, in reading
        // order.
        list.push_back(std::move(c));
        return true;
    };
}

}  // namespace

bool Palette::FromJson(const nlohmann::json& asset, const std::string& source, Engine::FieldContext& ctx,
                       Palette& out) {
    Palette p;
    p.Source = source;
    if (!Engine::RecordReader(asset, source, ctx)
             .Records("colorConfigs", LabelledList(p.colorConfigs, &ColorConfig::Color, "Color", ctx))
             .Records("textureConfigs", LabelledList(p.textureConfigs, &TextureConfig::Texture, "Texture", ctx))
             .Records("floatConfigs", LabelledList(p.floatConfigs, &FloatConfig::Value, "Value", ctx))
             .Records("particlePrefabConfigs",
                      [&](const nlohmann::json& j, const std::string& where) {
                          // Label is an enum here, read through kParticlesNames, so LabelledList
                          // and its empty() check cannot serve this list.
                          ParticlePrefabConfig c;
                          if (!Engine::RecordReader(j, where, ctx)
                                   .Key("Label", c.Label, kParticlesNames)
                                   .Key("ParticlePrefab", c.ParticlePrefab)
                                   .Read())
                              return false;
                          p.particlePrefabConfigs.push_back(std::move(c));
                          return true;
                      })
             .Key("fogColor", p.fogColor)
             .Key("ambientLightColor", p.ambientLightColor)
             .Read())
        return false;
    out = std::move(p);
    return true;
}

}  // namespace Tarvo::Tech

bool Engine::FieldCodec<Tarvo::Tech::Palette>::Read(const nlohmann::json& j, Tarvo::Tech::Palette& out,
                                                    FieldContext& ctx) {
    nlohmann::json tree;
    std::string source;
    if (!RecordReader::Open(j, ctx, "a palette", "inline palette", tree, source)) return false;
    return Tarvo::Tech::Palette::FromJson(tree, source, ctx, out);
}

bool Engine::FieldCodec<std::optional<Tarvo::Tech::Palette>>::Read(const nlohmann::json& j,
                                                                   std::optional<Tarvo::Tech::Palette>& out,
                                                                   FieldContext& ctx) {
    // Null clears a palette already held and counts as success; it must be handled before the
    // plain codec, which expects a palette.
    if (j.is_null()) {
        out.reset();
        return true;
    }
    Tarvo::Tech::Palette palette;
    if (!FieldCodec<Tarvo::Tech::Palette>::Read(j, palette, ctx)) return false;
    out = std::move(palette);
    return true;
}
