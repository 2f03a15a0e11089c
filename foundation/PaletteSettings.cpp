/*
 * Reads the palette system's material table from JSON. The codec treats null as no settings;
 * otherwise it opens the named file or inline object and passes the tree to FromJson. The three
 * lists share one entry format and so one callback maker. The output is replaced only after a
 * complete read.
 */
#include "foundation/PaletteSettings.h"

#include "engine/scene/RecordReader.h"

namespace Tarvo::Tech {

bool PaletteSettings::FromJson(const nlohmann::json& asset, const std::string& source, Engine::FieldContext& ctx,
                               PaletteSettings& out) {
    PaletteSettings s;
    s.Source = source;
    // Makes a callback tied to one vector of s. The vector is captured by reference, as a copy
    // would lose the entries appended to it.
    auto readList = [&](std::vector<MaterialConfig>& list) {
        return [&list, &ctx](const nlohmann::json& j, const std::string& where) {
            MaterialConfig c;
            Engine::RecordReader r(j, where, ctx);
            auto named = [&r](const char* key, const std::string& value) {
                return !value.empty() || r.Fail(key, "is missing or empty");
            };
            if (!r.Key("Label", c.Label)
                     .Key("Material", c.Material)
                     .Key("ShaderFieldName", c.ShaderFieldName)
                     .Then([&] {
                         // The && chain stops at the first empty field: with a Label but an empty
                         // Material, the failure names Material and ShaderFieldName is not
                         // checked.
                         return named("Label", c.Label) && named("Material", c.Material) &&
                                named("ShaderFieldName", c.ShaderFieldName);
                     })
                     .Read())
                return false;
            list.push_back(std::move(c));
            return true;
        };
    };
    if (!Engine::RecordReader(asset, source, ctx)
             .Records("colorConfig", readList(s.colorConfig))
             .Records("textureConfig", readList(s.textureConfig))
             .Records("floatConfig", readList(s.floatConfig))
             .Read())
        return false;
    out = std::move(s);
    return true;
}

}  // namespace Tarvo::Tech

bool Engine::FieldCodec<std::optional<Tarvo::Tech::PaletteSettings>>::Read(
    const nlohmann::json& j, std::optional<Tarvo::Tech::PaletteSettings>& out, FieldContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    nlohmann::json tree;
    std::string source;
    if (!RecordReader::Open(j, ctx, "palette settings", "inline palette settings", tree, source))
        return false;
    // Parsing into a local keeps the settings already in out when FromJson fails.
    Tarvo::Tech::PaletteSettings settings;
    if (!Tarvo::Tech::PaletteSettings::FromJson(tree, source, ctx, settings)) return false;
    out = std::move(settings);
    return true;
}
