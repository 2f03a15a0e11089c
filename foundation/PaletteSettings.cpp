/*
 * Turns the JSON label table into PaletteSettings, from a named file or an inline object. The
 * codec's Read opens the source and passes the tree to FromJson, which reads the three lists with
 * one shared entry reader. Both fill a local value and move it out only at the end, so a failed
 * read leaves the caller's object unchanged. Errors travel through the shared field context.
 */
#include "foundation/PaletteSettings.h"

#include "foundation/AssetReader.h"

namespace Tarvo::Tech {

bool PaletteSettings::FromJson(const nlohmann::json& asset, const std::string& source, Engine::FieldContext& ctx,
                               PaletteSettings& out) {
    PaletteSettings s;
    s.Source = source;
    AssetReader r(asset, source, ctx);
    if (!r.Expect({"colorConfig", "textureConfig", "floatConfig"})) return false;
    // One reader serves all three lists because their entries have the same shape; the lists
    // differ only in which kind of value the palette later supplies.
    auto readList = [&](const char* key, std::vector<MaterialConfig>& list) {
        return r.ReadList(key, [&](const nlohmann::json& j, std::string where) {
            AssetReader e(j, std::move(where), ctx);
            MaterialConfig c;
            if (!e.Expect({"Label", "Material", "ShaderFieldName"}) || !e.Read("Label", c.Label) ||
                !e.Read("Material", c.Material) || !e.Read("ShaderFieldName", c.ShaderFieldName))
                return false;
            // The reads above can leave a field at its empty default, so each one is looked up
            // again here: an absent key and an empty string are both refused. The reads come first
            // because get<std::string>() throws on a value that is not a string.
            for (const char* required : {"Label", "Material", "ShaderFieldName"})
                if (!e.Find(required) || e.Find(required)->get<std::string>().empty())
                    return e.Fail("field \"" + std::string(required) + "\" is missing or empty");
            list.push_back(std::move(c));
            return true;
        });
    };
    if (!readList("colorConfig", s.colorConfig) || !readList("textureConfig", s.textureConfig) ||
        !readList("floatConfig", s.floatConfig))
        return false;
    out = std::move(s);
    return true;
}

}  // namespace Tarvo::Tech

bool Engine::FieldCodec<std::optional<Tarvo::Tech::PaletteSettings>>::Read(
    const nlohmann::json& j, std::optional<Tarvo::Tech::PaletteSettings>& out, FieldContext& ctx) {
    // Null is a valid setting and clears an earlier value, unlike a failed read, which keeps it.
    if (j.is_null()) {
        out.reset();
        return true;
    }
    nlohmann::json tree;
    std::string source;
    if (!Tarvo::Tech::AssetReader::Open(j, ctx, "palette settings", "inline palette settings", tree, source))
        return false;
    Tarvo::Tech::PaletteSettings settings;
    if (!Tarvo::Tech::PaletteSettings::FromJson(tree, source, ctx, settings)) return false;
    out = std::move(settings);
    return true;
}
