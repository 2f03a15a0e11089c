#pragma once
#include <string>

#include "idle_arcade/Upgradable.h"

namespace Tarvo::Tech {
class AdsManager;
class CurrencyManager;
class HapticManager;
}  // namespace Tarvo::Tech

// What the three panel styles share when they sell a level.
namespace Tarvo::Tech::IdleArcade {
class UpgradeManager;
}

namespace Tarvo::Tech::IdleArcade::UpgradePurchase {

// Whole coins of a model price, cut toward zero; -1 (complete) stays -1.
int WholePrice(float price);
// A price that can be paid at all: a negative one means the upgradable is complete.
inline bool IsForSale(int price) { return price >= 0; }
// The list panels sell at a balance equal to the price; the multi-tab panel only above it.
inline bool CanPayAtLeast(int price, int balance) { return IsForSale(price) && balance >= price; }
inline bool CanPayMoreThan(int price, int balance) { return IsForSale(price) && balance > price; }

// "RV_Upgrade_" + the member name.
std::string RewardedPlacement(Upgradable upgradable);

// The registry's managers, or null (logged by the caller's context once it matters).
AdsManager* Ads();
CurrencyManager* Currency();
HapticManager* Haptics();
UpgradeManager* Upgrades();
// Whole-coin price of the next level; -1 when complete or without a manager.
int PriceOf(const UpgradeManager* manager, Upgradable upgradable);

// The trace entry of one purchase: the new level, and the coins taken (0 for a rewarded one).
void NoteBought(Upgradable upgradable, int newLevel, bool rewarded, int price);

}  // namespace Tarvo::Tech::IdleArcade::UpgradePurchase
