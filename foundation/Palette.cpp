/*
 * Reads palettes from JSON: labelled colours, textures and numbers, particle prefabs, and two
 * scene colours. The codecs accept a path or an inline object, open it through AssetReader and
 * hand the tree to Palette::FromJson, which fills a local palette and gives it out only when the
 * whole asset has been read. Whether labels exist in the palette settings is not decided here;
 * GameConstant::CheckPaletteLabels does that.
 */
#include "foundation/Palette.h"

#include "foundation/AssetReader.h"

namespace Tarvo::Tech {

namespace {

// Shared by the colour, texture and float entries. An empty label is refused because labels are
// the keys by which GameConstant matches palette entries to material settings.
bool ReadLabel(AssetReader& r, std::string& label) {
    if (!r.Read("Label", label)) return false;
    if (label.empty()) return r.Fail("field \"Label\" is missing or empty");
    return true;
}

}  // namespace

bool Palette::FromJson(const nlohmann::json& asset, const std::string& source, Engine::FieldContext& ctx,
                       Palette& out) {
    Palette p;
    // Kept with the palette because CheckPaletteLabels names it when a label is unknown.
    p.Source = source;
    AssetReader r(asset, source, ctx);
    if (!r.Expect({"colorConfigs", "textureConfigs", "floatConfigs", "particlePrefabConfigs", "fogColor",
                   "ambientLightColor"}))
        return false;
    // The && chain stops at the first failing part, so ctx.error keeps describing that one. Each
    // callback reads its entry with a reader of its own, placed at `where`, and appends only
    // complete entries. They keep file order, and repeated labels are not rejected here.
    bool ok = r.ReadList("colorConfigs",
                         [&](const nlohmann::json& j, std::string where) {
                             AssetReader e(j, std::move(where), ctx);
                             ColorConfig c;
                             if (!e.Expect({"Label", "Color"}) || !ReadLabel(e, c.Label) || !e.Read("Color", c.Color))
                                 return false;
                             p.colorConfigs.push_back(std::move(c));
                             return true;
                         }) &&
              r.ReadList("textureConfigs",
                         [&](const nlohmann::json& j, std::string where) {
                             AssetReader e(j, std::move(where), ctx);
                             TextureConfig c;
                             if (!e.Expect({"Label", "Texture"}) || !ReadLabel(e, c.Label) ||
                                 !e.Read("Texture", c.Texture))
                                 return false;
                             p.textureConfigs.push_back(std::move(c));
                             return true;
                         }) &&
              r.ReadList("floatConfigs",
                         [&](const nlohmann::json& j, std::string where) {
                             AssetReader e(j, std::move(where), ctx);
                             FloatConfig c;
                             if (!e.Expect({"Label", "Value"}) || !ReadLabel(e, c.Label) || !e.Read("Value", c.Value))
                                 return false;
                             p.floatConfigs.push_back(std::move(c));
                             return true;
                         }) &&
              r.ReadList("particlePrefabConfigs",
                         [&](const nlohmann::json& j, std::string where) {
                             AssetReader e(j, std::move(where), ctx);
                             ParticlePrefabConfig c;
                             if (!e.Expect({"Label", "ParticlePrefab"}) ||
                                 !e.ReadEnum("Label", c.Label, PARTICLES_NAMES) ||
                                 !e.Read("ParticlePrefab", c.ParticlePrefab))
                                 return false;
                             p.particlePrefabConfigs.push_back(std::move(c));
                             return true;
                         }) &&
              r.Read("fogColor", p.fogColor) && r.Read("ambientLightColor", p.ambientLightColor);
    if (!ok) return false;
    // Reached only when every part was read; until then `out` is untouched.
    out = std::move(p);
    return true;
}

}  // namespace Tarvo::Tech

bool Engine::FieldCodec<Tarvo::Tech::Palette>::Read(const nlohmann::json& j, Tarvo::Tech::Palette& out,
                                                    FieldContext& ctx) {
    nlohmann::json tree;
    std::string source;
    if (!Tarvo::Tech::AssetReader::Open(j, ctx, "a palette", "inline palette", tree, source)) return false;
    return Tarvo::Tech::Palette::FromJson(tree, source, ctx, out);
}

// Adds a "no palette" state to the plain codec: null clears the value, which differs from an empty
// object, read as a palette without entries.
bool Engine::FieldCodec<std::optional<Tarvo::Tech::Palette>>::Read(const nlohmann::json& j,
                                                                   std::optional<Tarvo::Tech::Palette>& out,
                                                                   FieldContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    // Read into a local first, so a failed read keeps the value `out` already had.
    Tarvo::Tech::Palette palette;
    if (!FieldCodec<Tarvo::Tech::Palette>::Read(j, palette, ctx)) return false;
    out = std::move(palette);
    return true;
}
