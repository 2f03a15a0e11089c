/*
 * Ties the names used in scene data to foundation component types and their data members, through
 * the registry it is given. The quoted strings are the contract with scenes: a C++ member can be
 * renamed freely, but changing its string, odd spelling included, cuts off data that uses the old
 * one.
 */
#include "foundation/FoundationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "foundation/ABTestBasedLifecycle.h"
#include "foundation/BasicLevelObject.h"
#include "foundation/GameController.h"
#include "foundation/GameInitProduction.h"
#include "foundation/PaletteManager.h"
#include "foundation/WorldBasedLifecycle.h"

namespace Tarvo::Tech {

void RegisterFoundationComponents(Engine::ComponentRegistry& registry) {
    using GC = GameController;
    // GameController declares none of these members itself; they come from its TarvoGameManager
    // base, so the pointers are to base-class members and the field types are written out. The
    // type also decides the accepted JSON: m_LevelConfigs, for example, takes a list or the path
    // of a level list file.
    registry.Register<GC>("GameController")
        .Field<int32_t>("overideLevelIndex", &GC::overideLevelIndex)
        .Field<int32_t>("loopLevelsFrom", &GC::loopLevelsFrom)
        .Field<std::shared_ptr<ILevelConfig>>("m_OverrideLevelConfig", &GC::m_OverrideLevelConfig)
        .Field<GameConstant>("m_GameConstant", &GC::m_GameConstant)
        .Field<int32_t>("m_LoopWorldEvery", &GC::m_LoopWorldEvery)
        .Field<std::optional<PaletteSettings>>("m_PaletteSettings", &GC::m_PaletteSettings)
        .Field<LevelConfigList>("m_LevelConfigs", &GC::m_LevelConfigs)
        .Field<WorldTypes>("m_CurrentWorld", &GC::m_CurrentWorld);
    registry.Register<PaletteManager>("PaletteManager")
        .Field("overridePalette", &PaletteManager::overridePalette)
        .Field("palettesToLoop", &PaletteManager::palettesToLoop)
        .Field("loopPaletteEvery", &PaletteManager::loopPaletteEvery);
    registry.Register<WorldBasedLifecycle>("WorldBasedLifecycle")
        .Field("m_EnableList", &WorldBasedLifecycle::m_EnableList)
        .Field("m_DisableList", &WorldBasedLifecycle::m_DisableList);
    registry.Register<ABTestBasedLifecycle>("ABTestBasedLifecycle")
        .Field("m_Objects", &ABTestBasedLifecycle::m_Objects)
        .Field("m_WorkOnEnable", &ABTestBasedLifecycle::m_WorkOnEnable);
    registry.Register<GameInitProduction>("GameInitProduction")
        .Field("m_LoadingBar", &GameInitProduction::m_LoadingBar)
        .Field("m_MaxBarLengthBeforeSceneLoad", &GameInitProduction::m_MaxBarLengthBeforeSceneLoad);
    // Registered without fields, so a scene can name this type but sets no values on it through
    // this entry.
    registry.Register<BasicLevelObject>("BasicLevelObject");
}

}  // namespace Tarvo::Tech
