/*
 * Paints one upgradable's row and forwards its two buy buttons to the brain, handing over the item
 * itself. Both Paint methods end in PaintOffer, which picks a button from price and balance and
 * remembers both, so that Update can choose again when advert readiness changes. SetMinLevels and
 * ProgressToNextLevel lay the panel's level cap over that choice, so they belong after painting: a
 * later PaintOffer replaces the capped button. The buttons' active flags double as state, which
 * ShownOffer and IsComplete read back.
 */
#include "idle_arcade/TabPanelItemUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "idle_arcade/UpgradeMultiTabBrain.h"
#include "foundation/Constants.h"
#include "idle_arcade/UpgradePurchase.h"
#include "monetisation/AdsManager.h"
#include "localization/LocalizedLabel.h"
#include "screens/CoinCountLabel.h"

namespace Tarvo::Tech::IdleArcade {

using Vestra::Localization::LocalizedLabel;

namespace {
void SetShown(const Engine::Ref<Engine::Button>& button, bool shown) {
    if (button) button->GetGameObject().SetActive(shown);
}
bool IsShown(const Engine::Ref<Engine::Button>& button) { return button && button->GetGameObject().ActiveSelf(); }
}  // namespace

void TabPanelItemUI::OnEnable() {
    if (CoinButton) m_OnCoinClick = CoinButton->OnClick.Subscribe([this] { _HandleUpgradeBtnClick(); });
    if (RVButton) m_OnRVClick = RVButton->OnClick.Subscribe([this] { _HandleRVBtnClick(); });
}

void TabPanelItemUI::OnDisable() {
    m_OnCoinClick.Unsubscribe();
    m_OnRVClick.Unsubscribe();
}

void TabPanelItemUI::_HandleUpgradeBtnClick() {
    if (UpgradeMultiTabBrain) UpgradeMultiTabBrain->HandleUpgrade(*this);
}

void TabPanelItemUI::_HandleRVBtnClick() {
    if (UpgradeMultiTabBrain) UpgradeMultiTabBrain->HandleForceUpdate(*this);
}

TabPanelItemUI::Offer TabPanelItemUI::ShownOffer() const {
    if (IsShown(CoinButton)) return Offer::Coins;
    if (IsShown(RVButton)) return Offer::Rewarded;
    return Offer::Complete;
}

void TabPanelItemUI::Show(Offer offer, bool coinInteractable, std::string_view coinLabelKey,
                          std::vector<std::string> parameters) {
    SetShown(CoinButton, offer == Offer::Coins);
    SetShown(RVButton, offer == Offer::Rewarded);
    SetShown(AvailableButton, offer == Offer::Complete);
    if (CoinButton) CoinButton->m_Interactable = offer == Offer::Coins && coinInteractable;
    if (CoinButtonLabel) LocalizedLabel::Show(*CoinButtonLabel, coinLabelKey, std::move(parameters));
    // Each new offer stops following adverts. PaintOffer turns this back on after Show returns;
    // set any earlier, it would be undone here.
    m_FollowsAdverts = false;
}

// Going through Show also clears m_FollowsAdverts, so an advert that becomes ready cannot replace
// the cap through Update.
void TabPanelItemUI::ShowCapped(int minLevel) { Show(Offer::Coins, false, kCapKey, {std::to_string(minLevel)}); }

bool TabPanelItemUI::RewardedReady() const {
    AdsManager* ads = UpgradePurchase::Ads();
    return ads && ads->IsRewardedAdReady(UpgradePurchase::RewardedPlacement(ThisUpgradable));
}

// A complete item (negative price) offers nothing to buy; otherwise coins only above the price,
// else the advert while one is ready, else the coin button greyed for want of coins.
void TabPanelItemUI::PaintOffer(int availableCurrency, int cost) {
    m_PaintedBalance = availableCurrency;
    m_PaintedCost = cost;
    if (!UpgradePurchase::IsForSale(cost)) {
        Show(Offer::Complete, false);
        return;
    }
    if (UpgradePurchase::CanPayMoreThan(cost, availableCurrency)) {
        Show(Offer::Coins, true);
        return;
    }
    // Sampled once, so the button shown and m_AdvertWasReady agree; Update repaints only when a
    // later sample differs.
    const bool ready = RewardedReady();
    if (ready)
        Show(Offer::Rewarded, false);
    else
        Show(Offer::Coins, false, kTooFewCoinsKey);
    m_FollowsAdverts = true;
    m_AdvertWasReady = ready;
}

void TabPanelItemUI::Update() {
    // Adverts load and get used up while the panel is open.
    if (m_FollowsAdverts && RewardedReady() != m_AdvertWasReady) PaintOffer(m_PaintedBalance, m_PaintedCost);
}

void TabPanelItemUI::SetCost(int costOfNextUpgrade) {
    const bool forSale = UpgradePurchase::IsForSale(costOfNextUpgrade);
    if (CostTM) {
        if (forSale) CoinCountLabel::Show(*CostTM, static_cast<float>(costOfNextUpgrade));
        else LocalizedLabel::Show(*CostTM, kMaxKey);
    }
    if (CostIcon) CostIcon->GetGameObject().SetActive(forSale);
}

void TabPanelItemUI::SetIconForLevel(int level) {
    // A static item, or one with no sprites, keeps the icon it already has.
    if (IsStaticSpriteItem || !IconImage || SpriteList.Sprites.empty()) return;
    IconImage->m_Sprite = SpriteList.SpriteForLevel(level);
}

void TabPanelItemUI::SetLevelLabels(int minLevel) {
    if (MinLevelTM) LocalizedLabel::Show(*MinLevelTM, kLevelKey, {std::to_string(minLevel)});
    if (MaxLevelTM) LocalizedLabel::Show(*MaxLevelTM, kLevelKey, {std::to_string(minLevel + 1)});
}

// True when the item has bought all n steps of panel level minLevel. With n = 5 and minLevel 1,
// item levels 1 to 5 give 0 and are not capped; level 6 gives 5 / 5 = 1 and is. The division needs
// n above zero, which both callers ensure by raising it to at least 1.
bool TabPanelItemUI::HasUsedPurchases(int minLevel, int n) const {
    return (CurrentLevelForUpgradable - 1) / n == minLevel;
}

void TabPanelItemUI::PaintWithLevels(int availableCurrency, int costOfNextUpgrade) {
    if (m_ProgressBar) m_ProgressBar->GetGameObject().SetActive(true);
    SetIconForLevel(CurrentLevelForUpgradable);
    PaintOffer(availableCurrency, costOfNextUpgrade);
}

void TabPanelItemUI::PaintWithoutLevels(int availableCurrency, int costOfNextUpgrade) {
    SetCost(costOfNextUpgrade);
    if (m_ProgressBar) m_ProgressBar->GetGameObject().SetActive(false);
    SetIconForLevel(CurrentLevelForUpgradable);
    PaintOffer(availableCurrency, costOfNextUpgrade);
}

void TabPanelItemUI::SetMinLevels(int minLevel, int maxLevelsForEachItem) {
    // A complete item keeps its button, bar and labels. The test reads the active AvailableButton,
    // so it depends on PaintOffer having run for the current price.
    if (IsComplete()) return;
    const int n = maxLevelsForEachItem < 1 ? 1 : maxLevelsForEachItem;
    if (HasUsedPurchases(minLevel, n)) {
        ShowCapped(minLevel);
        OverrideProgressTo(1.f);
        SetLevelLabels(minLevel);
        // At the cap the item's level already belongs to the next panel level, so the icon stays
        // one behind: with n = 5, level 6 still shows the sprite for level 5.
        SetIconForLevel(CurrentLevelForUpgradable - 1);
        return;
    }
    // The share of this panel level's steps already bought: level 4 with n = 5 gives 3 / 5 = 0.6.
    OverrideProgressTo(static_cast<float>((CurrentLevelForUpgradable - 1) % n) / static_cast<float>(n));
    SetLevelLabels(minLevel);
}

void TabPanelItemUI::ProgressToNextLevel(int minLevel, int maxLevelsForEachItem) {
    if (IsComplete()) return;
    const int n = maxLevelsForEachItem < 1 ? 1 : maxLevelsForEachItem;
    float target = static_cast<float>((CurrentLevelForUpgradable - 1) % n) / static_cast<float>(n);
    if (HasUsedPurchases(minLevel, n)) {
        ShowCapped(minLevel);
        // At the cap the remainder above is 0, which would empty the bar instead of filling it.
        target = 1.f;
    }
    // The bar may run the callback after this item has gone, so it holds a Ref and tests it
    // instead of capturing this. Without a bar the labels change at once.
    Engine::Ref<TabPanelItemUI> self(this);
    auto labels = [self, minLevel] {
        if (self) self->SetLevelLabels(minLevel);
    };
    if (m_ProgressBar)
        m_ProgressBar->ProgressTo(target, labels);
    else
        labels();
}

void TabPanelItemUI::OverrideProgressTo(float progress) {
    if (m_ProgressBar) m_ProgressBar->SetProgressTo(progress);
}

}  // namespace Tarvo::Tech::IdleArcade
