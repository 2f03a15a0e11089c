/*
 * Writes a palette's colours, textures and numbers into shared materials, then sets fog and
 * ambient light. The first overload finds the material library through the current runtime and
 * hands over to the second, which does the writing. Each label is resolved through the game
 * constant to a material and a property name.
 */
#include "foundation/PaletteUtil.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/MaterialLibrary.h"
#include "foundation/GameConstant.h"
#include "foundation/Palette.h"

namespace Tarvo::Tech {

void PaletteUtil::ApplyPallete(const GameConstant& gameConstant, const PaletteSettings*, const Palette& paletteConfig) {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    Engine::MaterialLibrary* materials = runtime ? runtime->GetSystem<Engine::MaterialLibrary>() : nullptr;
    if (!materials) {
        // Labels are checked even with no library to write to, so a bad palette throws here just
        // as it would on a full runtime.
        gameConstant.CheckPaletteLabels(paletteConfig);
        Engine::Log::Warning("PaletteUtil: the runtime has no material library; palette {} is not shown",
                             paletteConfig.Source);
        return;
    }
    ApplyPallete(gameConstant, paletteConfig, *materials);
}

void PaletteUtil::ApplyPallete(const GameConstant& gameConstant, const Palette& paletteConfig,
                               Engine::MaterialLibrary& materials) {
    // Must stay ahead of the loops: checking every label first is what keeps a throw from leaving
    // the materials half changed.
    gameConstant.CheckPaletteLabels(paletteConfig);
    // If the label "Floor" maps to material "Floor" and property "_Color", its colour goes to
    // "_Color" on that material. Properties the palette does not mention keep the value they had,
    // such as one set by the previous palette.
    for (const auto& c : paletteConfig.colorConfigs) {
        const auto& target = gameConstant.GetPaletteMaterialConfigForLabel(c.Label);
        materials.GetMaterial(target.Material).SetColor(target.ShaderFieldName, c.Color);
    }
    for (const auto& t : paletteConfig.textureConfigs) {
        const auto& target = gameConstant.GetPaletteMaterialConfigForLabel(t.Label);
        materials.GetMaterial(target.Material).SetTexture(target.ShaderFieldName, t.Texture);
    }
    for (const auto& f : paletteConfig.floatConfigs) {
        const auto& target = gameConstant.GetPaletteMaterialConfigForLabel(f.Label);
        materials.GetMaterial(target.Material).SetFloat(target.ShaderFieldName, f.Value);
    }
    materials.SetFogColor(paletteConfig.fogColor);
    materials.SetAmbientLight(paletteConfig.ambientLightColor);
}

}  // namespace Tarvo::Tech
