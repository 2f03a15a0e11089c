#pragma once

namespace Engine {
class MaterialLibrary;
}

namespace Tarvo::Tech {

class GameConstant;
struct Palette;
struct PaletteSettings;

// Puts a palette on the scene: each label's value into the material property the game constant's
// label table names, then the fog colour and ambient light.
class PaletteUtil {
public:
    // Throws std::invalid_argument, naming the palette's file and the label, before changing
    // anything when a label is not in the palette settings. `paletteSettings` is not read: the
    // labels were taken from it when the game constant's tables were built.
    static void ApplyPallete(const GameConstant& gameConstant, const PaletteSettings* paletteSettings,
                             const Palette& paletteConfig);
    static void ApplyPallete(const GameConstant& gameConstant, const Palette& paletteConfig,
                             Engine::MaterialLibrary& materials);
};

}  // namespace Tarvo::Tech
