/*
 * Registers the upgrade classes under the names scene files use, tying each key to the member it
 * fills.
 */
#include "idle_arcade/UpgradeComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "idle_arcade/UnlockItemFields.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradeZone.h"
#include "idle_arcade/UpgradesHandler.h"

namespace Tarvo::Tech::IdleArcade {

void RegisterUpgradeComponents(Engine::ComponentRegistry& registry) {
    registry.Register<UpgradeManager>("UpgradeManager")
        .Field("m_UpgradeData", &UpgradeManager::m_UpgradeData)
        .Field("m_PanelConfigs", &UpgradeManager::m_PanelConfigs);
    // The strings must match the scene files letter for letter, so changing a key such as
    // m_PlauerHaircutTimeDelta means changing the scenes that set it.
    registry.Register<UpgradesHandler>("UpgradesHandler")
        .Field("m_UpgradeManager", &UpgradesHandler::m_UpgradeManager)
        .Field("m_BasePlayerHaircutTime", &UpgradesHandler::m_BasePlayerHaircutTime)
        .Field("m_PlauerHaircutTimeDelta", &UpgradesHandler::m_PlauerHaircutTimeDelta)
        .Field("m_BaseHaircutTime", &UpgradesHandler::m_BaseHaircutTime)
        .Field("m_HaircutTimeReductionDelta", &UpgradesHandler::m_HaircutTimeReductionDelta)
        .Field("m_BaseSpeed", &UpgradesHandler::m_BaseSpeed)
        .Field("m_CustomerHaircutCostDelta", &UpgradesHandler::m_CustomerHaircutCostDelta)
        .Field("m_HaircutBaseCost", &UpgradesHandler::m_HaircutBaseCost);
    // Register's result passes through UnlockItemFields first, which adds the common unlock
    // fields; the zone's own field is then chained onto the builder that comes back.
    UnlockItemFields(registry.Register<UpgradeZone>("UpgradeZone"))
        .Field("m_UpgradePanelType", &UpgradeZone::m_UpgradePanelType);
}

}  // namespace Tarvo::Tech::IdleArcade
