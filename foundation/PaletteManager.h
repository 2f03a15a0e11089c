#pragma once
#include <map>
#include <optional>
#include <vector>

#include "engine/scene/Template.h"
#include "foundation/Palette.h"
#include "foundation/SingletonMB.h"

namespace Tarvo::Tech {

class GameConstant;
struct PaletteSettings;

// The scene's palette: an override, the current world's, or one of a looping list that moves on
// every few levels. Chosen and applied by the game manager at each scene load.
class PaletteManager : public SingletonMB<PaletteManager> {
public:
    // Scene fields.
    std::optional<Palette> overridePalette;
    std::vector<Palette> palettesToLoop;
    int32_t loopPaletteEvery = 5;

    int32_t currentPaletteIndex = 0;
    std::optional<Palette> paletteObject;  // the palette in use

    // Chooses, applies and reads the palette's particle templates. Throws (std::invalid_argument)
    // when a label is unknown or the looping list is needed but empty.
    void Init(const GameConstant& gameConstant, const PaletteSettings* paletteSettings);
    // The palette's template for that effect, or none.
    Engine::Template ParticlePrefabFromPalette(Particles particle) const;

private:
    const Palette& PickAndUpdatePalette(bool useWorldSystem);

    std::map<Particles, Engine::Template> m_ParticlesPrefabDict;
};

}  // namespace Tarvo::Tech
