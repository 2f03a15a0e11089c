/*
 * Registers the idle-arcade component types under the names that scene data uses: the map types
 * through RegisterMapComponents, the three managers directly, with the fields that data may fill.
 */
#include "idle_arcade/IdleArcadeComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/HapticManager.h"
#include "idle_arcade/MapComponents.h"
#include "idle_arcade/SettingsManager.h"

namespace Tarvo::Tech::IdleArcade {

// One line per area, each area registering its own types.
void RegisterIdleArcadeComponents(Engine::ComponentRegistry& registry) {
    RegisterMapComponents(registry);
    registry.Register<CurrencyManager>("CurrencyManager").Field("m_CoinPanel", &CurrencyManager::m_CoinPanel);
    // No field is listed, so this entry exposes none to data.
    registry.Register<HapticManager>("HapticManager");
    registry.Register<SettingsManager>("SettingsManager").Field("m_Popup", &SettingsManager::m_Popup);
}

}  // namespace Tarvo::Tech::IdleArcade
