/*
 * Settles which palette a scene uses, has it written to the shared materials, and keeps a copy
 * along with its particle templates by effect. Init drives this: the pick returns a reference,
 * PaletteUtil applies it, and the lookup table is rebuilt from it. Until Init has run,
 * ParticlePrefabFromPalette finds only an empty table and returns an empty template. Progress
 * through the looping list lives in the saved preferences, so it carries over between runs.
 */
#include "foundation/PaletteManager.h"

#include <stdexcept>

#include "engine/services/StorageService.h"
#include "foundation/Constants.h"
#include "foundation/GameController.h"
#include "foundation/PaletteUtil.h"

namespace Tarvo::Tech {

void PaletteManager::Init(const GameConstant& gameConstant, const PaletteSettings* paletteSettings) {
    const Palette& palette = PickAndUpdatePalette(gameConstant.UseWorldSystem);
    // Applied before anything is stored, so a throw for an unknown label leaves paletteObject and
    // the template table as they were.
    PaletteUtil::ApplyPallete(gameConstant, paletteSettings, palette);
    paletteObject = palette;
    m_ParticlesPrefabDict.clear();
    // When two entries share a label, the later one wins.
    for (const auto& config : palette.particlePrefabConfigs) m_ParticlesPrefabDict[config.Label] = config.ParticlePrefab;
}

Engine::Template PaletteManager::ParticlePrefabFromPalette(Particles particle) const {
    auto it = m_ParticlesPrefabDict.find(particle);
    return it == m_ParticlesPrefabDict.end() ? Engine::Template{} : it->second;
}

// An override comes first, then the world's palette; both return early and leave the saved loop
// position untouched.
const Palette& PaletteManager::PickAndUpdatePalette(bool useWorldSystem) {
    if (overridePalette) return *overridePalette;
    if (useWorldSystem) return GameController::Instance()->PaletteForCurrentWorld();

    if (palettesToLoop.empty())
        throw std::invalid_argument(GetGameObject().Name() +
                                    ": palettesToLoop is empty; it needs a palette when neither worlds nor an "
                                    "override palette are used");
    auto* storage = GetRuntime().GetSystem<Engine::StorageService>();
    Engine::Preferences* prefs = storage ? &storage->GetPreferences() : nullptr;
    const int level = GameController::Instance()->CurrentLevelNumber();
    int index = prefs ? prefs->GetInt(Constants::KEY_PALETTE_INDEX, 0) : 0;
    const int last = prefs ? prefs->GetInt(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER, 1) : 1;
    // With loopPaletteEvery at 5 and nothing saved, last is 1, so level 6 is the first to move on
    // (6 - 1 = 5); 6 is then saved and the next move comes at level 11. A jump over many levels
    // still advances by one palette.
    if (level - last >= loopPaletteEvery) {
        ++index;
        if (prefs) prefs->SetInt(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER, level);
    }
    // Wraps past the end, so index 3 of three palettes becomes 0, and also catches a saved index
    // that a shortened list no longer covers.
    if (index < 0 || index >= static_cast<int>(palettesToLoop.size())) index = 0;
    currentPaletteIndex = index;
    if (prefs) {
        prefs->SetInt(Constants::KEY_PALETTE_INDEX, index);
        prefs->Save();
    }
    return palettesToLoop[static_cast<size_t>(index)];
}

}  // namespace Tarvo::Tech
