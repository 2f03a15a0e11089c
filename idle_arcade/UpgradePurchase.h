#pragma once
#include <cstdint>
#include <string>

#include "idle_arcade/Upgradable.h"

namespace Tarvo::Tech {
class AdsManager;
class CurrencyManager;
class DBManager;
class HapticManager;
}  // namespace Tarvo::Tech

namespace Tarvo::Tech::IdleArcade {

class UpgradeManager;

// One sale of the next level of an upgradable, the only way a level is bought: Query says whether
// it can be bought, at what price and paid how; Execute buys it, taking the coins, raising the
// level and committing both (with whatever the level's listeners store) in one save, so that a
// stop at any instant keeps both or neither. Panels decide what they offer; this decides the sale.
class UpgradePurchase {
public:
    // How the level is paid: coins from the balance, a watched rewarded advert, or nothing (the
    // development options).
    enum class Means : int32_t { COINS, REWARDED, FREE };

    struct Quote {
        int Price = -1;        // whole coins of the next level; -1 when complete
        int Balance = 0;       // coins held when asked
        bool ForSale = false;  // not complete, and the model can price it
        bool Affordable = false;
        bool CanBuy() const { return ForSale && Affordable; }
    };

    // The managers come from the TarvoSDK registry; without an UpgradeManager nothing is for sale.
    explicit UpgradePurchase(Upgradable upgradable, Means means = Means::COINS);

    Upgradable Item() const { return m_Upgradable; }
    Means PaidBy() const { return m_Means; }
    Quote Query() const;
    // False, and nothing changes, when the quote at this moment says it cannot be bought.
    bool Execute();

    // Whole coins of a model price, cut toward zero; -1 (complete) stays -1.
    static int WholePrice(float price);
    // A price that can be paid at all: a negative one means the upgradable is complete.
    static bool IsForSale(int price) { return price >= 0; }
    // The list panels sell at a balance equal to the price; the multi-tab panel offers coins only above it.
    static bool CanPayAtLeast(int price, int balance) { return IsForSale(price) && balance >= price; }
    static bool CanPayMoreThan(int price, int balance) { return IsForSale(price) && balance > price; }
    // "RV_Upgrade_" + the member name.
    static std::string RewardedPlacement(Upgradable upgradable);
    // Whole-coin price of the next level; -1 when complete or without a manager.
    static int PriceOf(const UpgradeManager* manager, Upgradable upgradable);
    // Every coin purchase gives the ads facade its chance of an interstitial.
    static void OfferInterstitial();

    // The registry's managers, or null.
    static AdsManager* Ads();
    static CurrencyManager* Coins();
    static HapticManager* Haptics();
    static UpgradeManager* Upgrades();

private:
    Upgradable m_Upgradable;
    Means m_Means;
    UpgradeManager* m_Upgrades;  // resolved for this one sale, never kept across frames
    CurrencyManager* m_Currency;
    DBManager* m_DB;
};

}  // namespace Tarvo::Tech::IdleArcade
