#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "foundation/SingletonMB.h"
#include "idle_arcade/Upgradable.h"
#include "idle_arcade/UpgradeManager.h"

namespace Tarvo::Tech::IdleArcade {

// Turns upgrade levels into the numbers the salon plays with (service times, speeds, prices).
// Without an UpgradeManager every level reads as 1 (logged once).
class UpgradesHandler : public SingletonMB<UpgradesHandler> {
public:
    // Step of a customer's price per level of its service.
    static constexpr int32_t kCustomerCostStep = 10;

    Engine::Ref<UpgradeManager> m_UpgradeManager;  // taken from TarvoSDK at creation when unset
    float m_BasePlayerHaircutTime = 2.5f;
    float m_PlauerHaircutTimeDelta = 0.2f;
    float m_BaseHaircutTime = 4.0f;
    float m_HaircutTimeReductionDelta = 0.1f;
    float m_BaseSpeed = 5.0f;
    int32_t m_CustomerHaircutCostDelta = 10;  // kept for the scene; prices step by kCustomerCostStep
    int32_t m_HaircutBaseCost = 20;

    void Awake() override;

    float GetPlayerHaircutTime();
    int StylistOne_GetUpgradeLevel();
    int StylistTWO_GetUpgradeLevel();
    float StylistONE_GetHaircutTime();
    float StylistTWO_GetHaircutTime();
    float StylistONE_MoveSpeed();
    float StylistTWO_MoveSpeed();
    int MaleCustomer_GetHairNumber();
    int FemaleCustomer_GetHairNumber();
    int DyeCustomer_GetHairColorNumber();
    int MaleCustomer_GetHaircutCost();
    int FemaleCustomer_GetHaircutCost();
    int DyeCustomer_GetDyeCost();

private:
    void ResolveManager();
    int Level(Upgradable upgradable);
    int CustomerCost(Upgradable upgradable);

    bool m_ReportedMissingManager = false;
};

}  // namespace Tarvo::Tech::IdleArcade
