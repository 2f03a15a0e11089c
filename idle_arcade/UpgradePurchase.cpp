/*
 * Carries out one purchase of an upgradable's next level. The constructor takes the managers from
 * the registry, Query prices the level and compares it with the balance, and Execute asks Query
 * again before it changes anything, so an earlier quote shown on a panel does not bind the sale.
 * The static helpers give panels the same price rules without starting a purchase.
 */
#include "idle_arcade/UpgradePurchase.h"

#include "engine/services/EventJournal.h"
#include "foundation/DBManager.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/HapticManager.h"
#include "idle_arcade/UpgradeManager.h"
#include "monetisation/AdsManager.h"

namespace Tarvo::Tech::IdleArcade {

namespace {
const char* MeansName(UpgradePurchase::Means means) {
    switch (means) {
        case UpgradePurchase::Means::COINS: return "coins";
        case UpgradePurchase::Means::REWARDED: return "rewarded";
        case UpgradePurchase::Means::FREE: return "free";
    }
    return "coins";
}
}  // namespace

UpgradePurchase::UpgradePurchase(Upgradable upgradable, Means means)
    : m_Upgradable(upgradable),
      m_Means(means),
      m_Upgrades(TarvoSDK::TryGet<UpgradeManager>()),
      m_Currency(TarvoSDK::TryGet<CurrencyManager>()),
      m_DB(TarvoSDK::TryGet<DBManager>()) {}

// The two flags are independent. A complete upgradable has price -1, which any balance of 0 or
// more covers, so Affordable can be true while ForSale is false; callers should test CanBuy().
UpgradePurchase::Quote UpgradePurchase::Query() const {
    Quote quote;
    quote.Price = PriceOf(m_Upgrades, m_Upgradable);
    quote.Balance = m_Currency ? m_Currency->GetCurrencyCount(Tarvo::Tech::Currency::COINS) : 0;
    quote.ForSale = IsForSale(quote.Price);
    // An advert or a free raise needs no CurrencyManager. For coins an equal balance is enough:
    // 100 coins buy a level priced 100.
    quote.Affordable = m_Means != Means::COINS || (m_Currency && quote.Balance >= quote.Price);
    return quote;
}

bool UpgradePurchase::Execute() {
    const Quote quote = Query();
    // Past this check m_Upgrades is not null, since without it the price is -1, and for coins
    // m_Currency is not null either. The lines below rely on that.
    if (!quote.CanBuy()) return false;
    {
        // The inner block ends the hold before the journal entry is made.
        DBManager::CommitHold oneSave(m_DB);
        if (m_Means == Means::COINS) m_Currency->ReduceCurrencyCountBy(Tarvo::Tech::Currency::COINS, quote.Price);
        m_Upgrades->IncrementUpgradableLevel(m_Upgradable);
        if (m_DB) m_DB->CommitDB();
    }
    // A development raise is no sale: the trace counts only what a player bought.
    if (m_Means == Means::FREE) return true;
    Engine::EventJournal::Note("upgrade_bought", [&] {
        return nlohmann::json{{"upgradable", kUpgradableNames.ToName(m_Upgradable)},
                              {"level", m_Upgrades->GetCurrentLevelForUpgradable(m_Upgradable)},
                              {"with", MeansName(m_Means)},
                              {"price", m_Means == Means::COINS ? quote.Price : 0}};
    });
    return true;
}

// The sign is tested before the cut: -0.5 cast straight to int would become 0, a free level,
// instead of -1. A price of 149.9 becomes 149.
int UpgradePurchase::WholePrice(float price) { return price < 0 ? -1 : static_cast<int>(price); }

std::string UpgradePurchase::RewardedPlacement(Upgradable upgradable) {
    return "RV_Upgrade_" + std::string(kUpgradableNames.ToName(upgradable));
}

int UpgradePurchase::PriceOf(const UpgradeManager* manager, Upgradable upgradable) {
    return manager ? WholePrice(manager->GetCostOfUpgradeFor(upgradable)) : -1;
}

void UpgradePurchase::OfferInterstitial() {
    if (AdsManager* ads = Ads()) ads->ShowInterstitialAdIfAvailable({});
}

AdsManager* UpgradePurchase::Ads() { return TarvoSDK::TryGet<AdsManager>(); }
CurrencyManager* UpgradePurchase::Coins() { return TarvoSDK::TryGet<CurrencyManager>(); }
HapticManager* UpgradePurchase::Haptics() { return TarvoSDK::TryGet<HapticManager>(); }
UpgradeManager* UpgradePurchase::Upgrades() { return TarvoSDK::TryGet<UpgradeManager>(); }

}  // namespace Tarvo::Tech::IdleArcade
