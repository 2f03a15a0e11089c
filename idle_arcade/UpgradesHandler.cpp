/*
 * Computes salon figures from upgrade levels. Each getter goes through Level, directly or by way
 * of CustomerCost, and keeps no result, so a raised level shows in the next call. Level also finds
 * the manager when it was not there at Awake.
 */
#include "idle_arcade/UpgradesHandler.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "foundation/TarvoSDK.h"

namespace Tarvo::Tech::IdleArcade {

void UpgradesHandler::Awake() { ResolveManager(); }

void UpgradesHandler::ResolveManager() {
    if (m_UpgradeManager) return;
    m_UpgradeManager = Engine::RefTo(TarvoSDK::TryGet<UpgradeManager>());
}

int UpgradesHandler::Level(Upgradable upgradable) {
    ResolveManager();  // the registry may have arrived after this scene object
    if (!m_UpgradeManager) {
        if (!m_ReportedMissingManager)
            Engine::Log::Error("UpgradesHandler: no UpgradeManager is registered with TarvoSDK; every level reads 1");
        m_ReportedMissingManager = true;
        return 1;
    }
    return m_UpgradeManager->GetCurrentLevelForUpgradable(upgradable);
}

// The first level costs the base price, because one step is taken off again: with base 20 and step
// 10, level 1 gives 20 and level 3 gives 20 + 30 - 10 = 40.
int UpgradesHandler::CustomerCost(Upgradable upgradable) {
    // Wide arithmetic: levels past the maximum are allowed and must not wrap a price negative.
    const int64_t cost =
        int64_t{m_HaircutBaseCost} + int64_t{kCustomerCostStep} * Level(upgradable) - kCustomerCostStep;
    // Clamped before narrowing, so a result beyond the int range stops at the limit.
    return static_cast<int>(
        std::clamp<int64_t>(cost, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The reduction already applies at level 1: 2.5 - 0.2 = 2.3 with the default values.
float UpgradesHandler::GetPlayerHaircutTime() {
    return m_BasePlayerHaircutTime - m_PlauerHaircutTimeDelta * static_cast<float>(Level(Upgradable::PLAYER));
}
int UpgradesHandler::StylistOne_GetUpgradeLevel() { return Level(Upgradable::STYLIST_1); }
int UpgradesHandler::StylistTWO_GetUpgradeLevel() { return Level(Upgradable::STYLIST_2); }
// Same rule with the stylists' own base and step, so level 1 gives 4.0 - 0.1 = 3.9 by default.
float UpgradesHandler::StylistONE_GetHaircutTime() {
    return m_BaseHaircutTime - m_HaircutTimeReductionDelta * static_cast<float>(Level(Upgradable::STYLIST_1));
}
float UpgradesHandler::StylistTWO_GetHaircutTime() {
    return m_BaseHaircutTime - m_HaircutTimeReductionDelta * static_cast<float>(Level(Upgradable::STYLIST_2));
}
// Each level adds a whole unit of speed, a step that is fixed here and not a field: 6 at level 1
// with the default base of 5.
float UpgradesHandler::StylistONE_MoveSpeed() { return m_BaseSpeed + static_cast<float>(Level(Upgradable::STYLIST_1)); }
float UpgradesHandler::StylistTWO_MoveSpeed() { return m_BaseSpeed + static_cast<float>(Level(Upgradable::STYLIST_2)); }
// The level itself serves as the number, so it starts at 1 when no manager is found.
int UpgradesHandler::MaleCustomer_GetHairNumber() { return Level(Upgradable::HAIRCUT_MALE); }
int UpgradesHandler::FemaleCustomer_GetHairNumber() { return Level(Upgradable::HAIRCUT_FEMALE); }
int UpgradesHandler::DyeCustomer_GetHairColorNumber() { return Level(Upgradable::HAIR_DYE); }
int UpgradesHandler::MaleCustomer_GetHaircutCost() { return CustomerCost(Upgradable::HAIRCUT_MALE); }
int UpgradesHandler::FemaleCustomer_GetHaircutCost() { return CustomerCost(Upgradable::HAIRCUT_FEMALE); }
int UpgradesHandler::DyeCustomer_GetDyeCost() { return CustomerCost(Upgradable::HAIR_DYE); }

}  // namespace Tarvo::Tech::IdleArcade
