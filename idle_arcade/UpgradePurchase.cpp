#include "idle_arcade/UpgradePurchase.h"

#include "engine/services/EventJournal.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/HapticManager.h"
#include "idle_arcade/UpgradeManager.h"
#include "monetisation/AdsManager.h"

namespace Tarvo::Tech::IdleArcade::UpgradePurchase {

int WholePrice(float price) { return price < 0 ? -1 : static_cast<int>(price); }

std::string RewardedPlacement(Upgradable upgradable) { return "RV_Upgrade_" + std::string(kUpgradableNames.ToName(upgradable)); }

AdsManager* Ads() { return TarvoSDK::TryGet<AdsManager>(); }
CurrencyManager* Currency() { return TarvoSDK::TryGet<CurrencyManager>(); }
HapticManager* Haptics() { return TarvoSDK::TryGet<HapticManager>(); }
UpgradeManager* Upgrades() { return TarvoSDK::TryGet<UpgradeManager>(); }

int PriceOf(const UpgradeManager* manager, Upgradable upgradable) {
    return manager ? WholePrice(manager->GetCostOfUpgradeFor(upgradable)) : -1;
}

void NoteBought(Upgradable upgradable, int newLevel, bool rewarded, int price) {
    Engine::EventJournal::Note("upgrade_bought", [&] {
        return nlohmann::json{{"upgradable", kUpgradableNames.ToName(upgradable)},
                              {"level", newLevel},
                              {"with", rewarded ? "rewarded" : "coins"},
                              {"price", rewarded ? 0 : price}};
    });
}

}  // namespace Tarvo::Tech::IdleArcade::UpgradePurchase
