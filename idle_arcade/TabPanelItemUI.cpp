/*
 * Paints one upgrade item and passes its button clicks to the brain. CurrentLevelForUpgradable has
 * to be set first, then PaintWithLevels or PaintWithoutLevels picks the icon and the offer.
 * SetMinLevels or ProgressToNextLevel may follow to fit the bar and labels to a level range. Those
 * two read the shown button back through IsComplete, so they must come after the paint.
 */
#include "idle_arcade/TabPanelItemUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "idle_arcade/UpgradeMultiTabBrain.h"
#include "idle_arcade/UpgradePurchase.h"

namespace Tarvo::Tech::IdleArcade {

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
    // The offer is not stored but read from the buttons' own active flags, so it holds even while
    // the panel is hidden.
    if (IsShown(CoinButton)) return Offer::Coins;
    if (IsShown(RVButton)) return Offer::Rewarded;
    return Offer::Complete;
}

void TabPanelItemUI::Show(Offer offer, bool coinInteractable) {
    SetShown(CoinButton, offer == Offer::Coins);
    SetShown(RVButton, offer == Offer::Rewarded);
    SetShown(AvailableButton, offer == Offer::Complete);
    // The coin button can be shown and still refuse clicks, which is how a used-up level range
    // looks.
    if (CoinButton) CoinButton->m_Interactable = offer == Offer::Coins && coinInteractable;
}

// A complete item (negative price) offers nothing to buy; otherwise coins only above the price.
void TabPanelItemUI::PaintOffer(int availableCurrency, int cost) {
    if (!UpgradePurchase::IsForSale(cost))
        Show(Offer::Complete, false);
    else if (UpgradePurchase::CanPayMoreThan(cost, availableCurrency))
        Show(Offer::Coins, true);
    else
        Show(Offer::Rewarded, false);
}

void TabPanelItemUI::SetIconForLevel(int level) {
    // An empty list must stop here, or the icon would be overwritten with an empty picture name.
    if (IsStaticSpriteItem || !IconImage || SpriteList.Sprites.empty()) return;
    IconImage->m_Sprite = SpriteList.SpriteForLevel(level);
}

void TabPanelItemUI::SetLevelLabels(int minLevel) {
    if (MinLevelTM) MinLevelTM->m_Text = "LVL " + std::to_string(minLevel);
    if (MaxLevelTM) MaxLevelTM->m_Text = "LVL " + std::to_string(minLevel + 1);
}

bool TabPanelItemUI::HasUsedPurchases(int minLevel, int n) const {
    // True once the level has moved past the range that ends at minLevel. With n = 5 and minLevel
    // = 1, level 5 gives 4 / 5 = 0 and is false; level 6 gives 5 / 5 = 1 and is true.
    return (CurrentLevelForUpgradable - 1) / n == minLevel;
}

void TabPanelItemUI::PaintWithLevels(int availableCurrency, int costOfNextUpgrade) {
    if (m_ProgressBar) m_ProgressBar->GetGameObject().SetActive(true);
    SetIconForLevel(CurrentLevelForUpgradable);
    PaintOffer(availableCurrency, costOfNextUpgrade);
}

void TabPanelItemUI::PaintWithoutLevels(int availableCurrency, int costOfNextUpgrade) {
    if (CostTM)
        CostTM->m_Text = UpgradePurchase::IsForSale(costOfNextUpgrade) ? std::to_string(costOfNextUpgrade) + "$" : "MAX";
    if (m_ProgressBar) m_ProgressBar->GetGameObject().SetActive(false);
    SetIconForLevel(CurrentLevelForUpgradable);
    PaintOffer(availableCurrency, costOfNextUpgrade);
}

void TabPanelItemUI::SetMinLevels(int minLevel, int maxLevelsForEachItem) {
    if (IsComplete()) return;
    // At least 1, since n is a divisor below.
    const int n = maxLevelsForEachItem < 1 ? 1 : maxLevelsForEachItem;
    if (HasUsedPurchases(minLevel, n)) {
        Show(Offer::Coins, false);
        OverrideProgressTo(1.f);
        SetLevelLabels(minLevel);
        // The level already belongs to the next range, so the icon stays one level back: at level
        // 6 it is still the picture for level 5.
        SetIconForLevel(CurrentLevelForUpgradable - 1);
        return;
    }
    // With n = 5, level 4 fills the bar to 3 / 5 = 0.6.
    OverrideProgressTo(static_cast<float>((CurrentLevelForUpgradable - 1) % n) / static_cast<float>(n));
    SetLevelLabels(minLevel);
}

void TabPanelItemUI::ProgressToNextLevel(int minLevel, int maxLevelsForEachItem) {
    if (IsComplete()) return;
    const int n = maxLevelsForEachItem < 1 ? 1 : maxLevelsForEachItem;
    float target = static_cast<float>((CurrentLevelForUpgradable - 1) % n) / static_cast<float>(n);
    // At the end of a range the remainder is 0, which would send the bar back to empty; a full bar
    // is the target instead.
    if (HasUsedPurchases(minLevel, n)) {
        Show(Offer::Coins, false);
        target = 1.f;
    }
    // The bar decides when the labels change, and the item may be gone by then, so the callback
    // holds a reference it can test.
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
