/*
 * Builds the tabs of an upgrade panel, paints levels and prices into their items and carries out
 * purchases paid with coins or a rewarded advert. BuildTabAndPanel has to run first: it takes the
 * manager, subscribes to the coin balance and fills m_TabToConfigDict, where the other methods
 * look up a tab's panel, items and progress. A sale goes through HandleUpgrade, or through
 * HandleForceUpdate and Grant, into UpgradePurchase; PaintItems then works the state out again
 * from the current levels and RepaintPostUpgrade moves the bars. Tabs with levels also share a
 * panel level, which holds back items that are ahead until the others catch up.
 */
#include "idle_arcade/UpgradeMultiTabBrain.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/HapticsService.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/HapticManager.h"
#include "idle_arcade/TabButtonUI.h"
#include "idle_arcade/TabPanelItemUI.h"
#include "idle_arcade/TabPanelUI.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradePurchase.h"
#include "monetisation/AdsManager.h"
#include "localization/LocalizedLabel.h"

namespace Tarvo::Tech::IdleArcade {

using Vestra::Localization::LocalizedLabel;

// Returns null after logging when the template can't be built, and callers carry on without that
// copy. Index 0 stays at the template's place and index 2 lies two steps away; a root without a
// RectTransform is not moved at all.
Engine::GameObject* UpgradeMultiTabBrain::Instantiate(const Engine::Template& t, Engine::GameObject* parent,
                                                      Engine::Vector2 step, size_t index) {
    Engine::InstantiateResult result = Engine::Instantiate(GetRuntime(), t, parent);
    if (!result.object) {
        Engine::Log::Error("UpgradeMultiTabBrain '{}': template '{}' cannot be built: {}", GetGameObject().Name(),
                           t.name, result.error);
        return nullptr;
    }
    // No layout group in the UI: each copy moves one step further from the template's place.
    if (auto* rect = result.object->GetComponent<Engine::RectTransform>())
        rect->m_AnchoredPosition = rect->m_AnchoredPosition + step * static_cast<float>(index);
    return result.object.Get();
}

bool UpgradeMultiTabBrain::LevelsAreValid(const MultiTabUpgradePanel::TabConfig& tab, const std::string& where) const {
    const int n = LevelsPerItem();
    const auto& items = tab.PanelConfig.ItemConfigs;
    auto fail = [&](const std::string& why) {
        Engine::Log::Error("UpgradeMultiTabBrain '{}': levels tab {} {}; it is shown without levels",
                           GetGameObject().Name(), where, why);
        return false;
    };
    if (items.empty()) return fail("has no items");
    // All items must share one maximum. With 5 levels per item and maximums of 6 and 11, the first
    // item stops after 5 purchases and the second after 10, so the tab ends at 15 of the 20 needed
    // and its second panel level stays half full.
    int maximum = 0;
    std::string first;
    for (const auto& item : items) {
        // This test has to come before ConfigForUpgradable, which throws when there is no entry.
        if (!m_UpgradeManager || !m_UpgradeManager->HasConfigFor(item.Upgradable))
            return fail("sells " + std::string(kUpgradableNames.ToName(item.Upgradable)) + ", which has no upgrade data");
        const int m = m_UpgradeManager->ConfigForUpgradable(item.Upgradable).MaxUpgradeLevel;
        // An empty name means no item has been seen yet; the first item sets the maximum that the
        // rest are compared with.
        if (first.empty()) {
            maximum = m;
            first = std::string(kUpgradableNames.ToName(item.Upgradable)) + " " + std::to_string(m);
        } else if (m != maximum) {
            return fail("mixes maximum levels (" + first + ", " + std::string(kUpgradableNames.ToName(item.Upgradable)) + " " +
                        std::to_string(m) + "), so its items can never advance together");
        }
    }
    // Level 1 is the state before any purchase, so a maximum of 11 means 10 purchases, which at 5
    // per panel level is two full ones. A maximum of 10 leaves 9 purchases, and the last panel
    // level could never be filled.
    if ((maximum - 1) % n != 0)
        return fail("has maximum level " + std::to_string(maximum) + ", and " + std::to_string(maximum - 1) +
                    " purchases are not a multiple of " + std::to_string(n) + " per panel level");
    return true;
}

void UpgradeMultiTabBrain::BuildTabAndPanel(UpgradeManager& upgradeManager,
                                            const std::vector<MultiTabUpgradePanel::TabConfig>& tabs) {
    m_UpgradeManager = upgradeManager;
    m_CurrencyManager = Engine::RefTo(UpgradePurchase::Coins());
    if (m_CurrencyManager)
        m_OnBalance = m_CurrencyManager->OnCurrencyCountChanged.Subscribe([this](Tarvo::Tech::Currency currency, int value) {
            if (currency == Tarvo::Tech::Currency::COINS) OnBalanceChanged(value);
        });
    else
        Engine::Log::Error("UpgradeMultiTabBrain '{}': no CurrencyManager is registered with TarvoSDK",
                           GetGameObject().Name());
    // The count divides purchases into panel levels here and in IsCapped, so zero can't be used as
    // a divisor.
    if (m_NumberOfLevelsForEachItem < 1)
        Engine::Log::Warning("UpgradeMultiTabBrain '{}': m_NumberOfLevelsForEachItem {} is below 1; 1 is used",
                             GetGameObject().Name(), m_NumberOfLevelsForEachItem);
    // Built again (one panel registered twice): the old views go, so no tab appears twice.
    for (auto& [button, config] : m_TabToConfigDict) {
        if (button) GetRuntime().Destroy(button->GetGameObject());
        if (config.TabPanelUI) GetRuntime().Destroy(config.TabPanelUI->GetGameObject());
    }
    // The list has to be empty before the loop below, because that is how it recognises the first
    // tab and makes it the active one.
    m_TabToConfigDict.clear();
    m_ActiveTab = nullptr;
    if (!m_TabButtonTemplate || !m_TabPanelTemplate || !m_PanelItemTemplate) {
        Engine::Log::Error("UpgradeMultiTabBrain '{}': a tab button, tab panel or item template is unset",
                           GetGameObject().Name());
        return;
    }
    Engine::GameObject* buttonParent = m_TabButtonParent ? m_TabButtonParent.Get() : &GetGameObject();
    Engine::GameObject* panelParent = m_TabPanelParent ? m_TabPanelParent.Get() : &GetGameObject();
    for (size_t i = 0; i < tabs.size(); ++i) {
        const MultiTabUpgradePanel::TabConfig& tab = tabs[i];
        const std::string where = "'" + tab.Title + "' (tab " + std::to_string(i) + ")";
        Engine::GameObject* buttonObject = Instantiate(m_TabButtonTemplate, buttonParent, m_TabButtonStep, i);
        // Panels get no step and lie on top of each other, since only the active tab's panel is
        // switched on.
        Engine::GameObject* panelObject = Instantiate(m_TabPanelTemplate, panelParent, {}, 0);
        TabButtonUI* button = buttonObject ? buttonObject->GetComponent<TabButtonUI>() : nullptr;
        TabPanelUI* panel = panelObject ? panelObject->GetComponent<TabPanelUI>() : nullptr;
        // A tab is usable only as a pair, so if either half is missing the other is destroyed too.
        // The index still advances, which leaves a gap where the button would have been.
        if (!button || !panel) {
            Engine::Log::Error("UpgradeMultiTabBrain '{}': tab {} needs a TabButtonUI and a TabPanelUI on the roots "
                               "of its templates",
                               GetGameObject().Name(), where);
            if (buttonObject) GetRuntime().Destroy(*buttonObject);
            if (panelObject) GetRuntime().Destroy(*panelObject);
            continue;
        }
        button->UpgradeMultiTabBrain = *this;
        button->TabPanel = Engine::RefTo(panel);
        if (button->TabIconImage) button->TabIconImage->m_Sprite = tab.TabIcon;
        if (button->TabTitle) LocalizedLabel::Show(*button->TabTitle, tab.Title);

        TabConfig config;
        // The items are checked only for tabs that ask for levels; one that fails still sells its
        // items, each on its own and without a cap.
        config.SupportLevels = tab.ShouldSupportLevels && LevelsAreValid(tab, where);
        config.TabPanelUI = Engine::RefTo(panel);
        const auto& items = tab.PanelConfig.ItemConfigs;
        for (size_t k = 0; k < items.size(); ++k) {
            const MultiTabUpgradePanel::ItemConfig& itemConfig = items[k];
            Engine::GameObject* itemObject =
                Instantiate(m_PanelItemTemplate, &panel->ItemContentTransform(), m_ItemStep, k);
            TabPanelItemUI* item = itemObject ? itemObject->GetComponent<TabPanelItemUI>() : nullptr;
            if (!item) {
                Engine::Log::Error("UpgradeMultiTabBrain '{}': the item template has no TabPanelItemUI on its root",
                                   GetGameObject().Name());
                if (itemObject) GetRuntime().Destroy(*itemObject);
                continue;
            }
            item->UpgradeMultiTabBrain = *this;
            // HandleUpgrade, HandleForceUpdate and Grant find the tab through this reference and
            // return without selling when it is empty.
            item->ItemBelongsToTabButtonUI = Engine::RefTo(button);
            item->ThisUpgradable = itemConfig.Upgradable;
            item->IsStaticSpriteItem = !itemConfig.HasMultipleSprites;
            if (item->TitleTM) LocalizedLabel::Show(*item->TitleTM, itemConfig.ItemTitle);
            if (item->SubTitleTM) LocalizedLabel::Show(*item->SubTitleTM, itemConfig.SubTitle);
            if (itemConfig.HasMultipleSprites) {
                item->SpriteList = itemConfig.IconsForLevel;
                if (item->SpriteList.Sprites.empty())
                    Engine::Log::Warning("UpgradeMultiTabBrain '{}': item {} of tab {} has an empty sprite list",
                                         GetGameObject().Name(), kUpgradableNames.ToName(itemConfig.Upgradable), where);
            } else if (item->IconImage) {
                item->IconImage->m_Sprite = itemConfig.ItemIcon;
            }
            config.PanelItems.emplace_back(item);
        }
        // The first tab that was built successfully becomes active, which is not tab 0 if that one
        // was dropped above.
        const bool first = m_TabToConfigDict.empty();
        if (first) {
            m_ActiveTab = Engine::RefTo(button);
            ScaleTab(*button, true);
        }
        panel->GetGameObject().SetActive(first);
        m_TabToConfigDict.emplace_back(Engine::Ref<TabButtonUI>(button), std::move(config));
    }
    // Painting waits until every tab is in the list, because it goes through the list rather than
    // the configs passed in.
    PaintAllTabs();
}

std::vector<TabButtonUI*> UpgradeMultiTabBrain::Tabs() const {
    std::vector<TabButtonUI*> tabs;
    for (auto& [tab, config] : m_TabToConfigDict)
        if (tab) tabs.push_back(tab.Get());
    return tabs;
}

// Finds the tab by address and returns null for an unknown button. The pointer leads into the
// list, so it must not be kept across a rebuild; the delayed callback in RepaintPostUpgrade looks
// the tab up again for that reason.
UpgradeMultiTabBrain::TabConfig* UpgradeMultiTabBrain::TabConfigFor(const TabButtonUI& tab) {
    for (auto& [button, config] : m_TabToConfigDict)
        if (button.Get() == &tab) return &config;
    return nullptr;
}

int UpgradeMultiTabBrain::Balance() const {
    return m_CurrencyManager ? m_CurrencyManager->GetCurrencyCount(Currency::COINS) : 0;
}

int UpgradeMultiTabBrain::PriceOf(Upgradable upgradable) const {
    // Without a manager the price is -1, the same answer as for a level at its maximum.
    return m_UpgradeManager ? UpgradePurchase::WholePrice(m_UpgradeManager->GetCostOfUpgradeFor(upgradable)) : -1;
}

void UpgradeMultiTabBrain::PaintAllTabs() {
    if (!m_CurrencyManager) m_CurrencyManager = Engine::RefTo(UpgradePurchase::Coins());
    const int balance = Balance();
    // All items are painted first because that pass computes the Progress and MinPanelLevel which
    // the next loop passes to the panels.
    for (TabButtonUI* tab : Tabs()) PaintItems(*tab, balance);
    for (TabButtonUI* tab : Tabs()) {
        // The lookup can't fail here, as Tabs() returns only buttons taken from the same list.
        TabConfig& config = *TabConfigFor(*tab);
        if (!config.TabPanelUI) continue;
        config.TabPanelUI->Init(*this, *tab);
        if (config.SupportLevels) {
            // The saved levels may sit part-way into a panel level.
            config.TabPanelUI->SetPanelProgressTo(config.Progress);
            SetMinLevelsOfItems(config);
        }
    }
    // Only the visible tab needs this now; ChangeTab does it for the others when they are opened.
    if (m_ActiveTab) SetLevels(*m_ActiveTab);
}

void UpgradeMultiTabBrain::PaintItems(TabButtonUI& tab, int availableCurrency) {
    TabConfig* config = TabConfigFor(tab);
    if (!config) return;
    if (config->SupportLevels) {
        PaintSpecificTabWithLevels(*config, availableCurrency);
        return;
    }
    for (auto& item : config->PanelItems) {
        if (!item) continue;
        item->CurrentLevelForUpgradable =
            m_UpgradeManager ? m_UpgradeManager->GetCurrentLevelForUpgradable(item->ThisUpgradable) : 1;
        item->PaintWithoutLevels(availableCurrency, PriceOf(item->ThisUpgradable));
    }
}

void UpgradeMultiTabBrain::PaintSpecificTabWithLevels(TabConfig& config, int availableCurrency) {
    // Counts the purchases made across the tab, with level 1 counting as none. Levels can go up to
    // the int limit, so the sum is kept in a wider type.
    long long sum = 0;
    for (auto& item : config.PanelItems) {
        if (!item) continue;
        const int level = m_UpgradeManager ? m_UpgradeManager->GetCurrentLevelForUpgradable(item->ThisUpgradable) : 1;
        item->CurrentLevelForUpgradable = level;
        const int price = PriceOf(item->ThisUpgradable);
        item->SetCost(price);
        sum += level - 1;
        item->PaintWithLevels(availableCurrency, price);
    }
    const long long perPanelLevel = static_cast<long long>(config.PanelItems.size()) * LevelsPerItem();
    // A tab whose items all failed to build has nothing to divide by and keeps its previous
    // progress.
    if (perPanelLevel == 0) return;
    // With two items and 5 levels each, a panel level takes 10 purchases. Levels 4 and 3 make 3 +
    // 2 = 5, so progress is 0.5 in panel level 1; levels 6 and 6 make 10, so progress is 0 in
    // panel level 2.
    config.Progress = static_cast<float>(sum % perPanelLevel) / static_cast<float>(perPanelLevel);
    config.MinPanelLevel = static_cast<int32_t>(sum / perPanelLevel + 1);
    // Comparing with zero is exact because a remainder of 0 divides to exactly 0. At that point
    // the items keep their old minimum levels here, so that RepaintPostUpgrade can show the full
    // bar before its callback moves them on.
    if (config.Progress == 0.f) config.TimeForUpgrade = true;
    if (!config.TimeForUpgrade) SetMinLevelsOfItems(config);
}

void UpgradeMultiTabBrain::SetMinLevelsOfItems(TabConfig& config) {
    for (auto& item : config.PanelItems)
        if (item) item->SetMinLevels(config.MinPanelLevel, LevelsPerItem());
}

void UpgradeMultiTabBrain::SetLevels(TabButtonUI& tab) {
    TabConfig* config = TabConfigFor(tab);
    if (config && config->SupportLevels && config->TabPanelUI) config->TabPanelUI->SetLevels();
}

void UpgradeMultiTabBrain::ScaleTab(TabButtonUI& tab, bool active) {
    Engine::GameObject& object = tab.GetGameObject();
    // Quick changes between tabs would otherwise leave two tweens pulling the same button towards
    // different sizes.
    Engine::Tweens::KillTweensOf(object);
    Engine::Tweens::Scale(object.GetTransform(), active ? kActiveTabScale : 1.f, kTabScaleSeconds);
}

// Coins keep coming while the panel is open: the buttons follow, the bars and labels stay.
void UpgradeMultiTabBrain::OnBalanceChanged(int balance) {
    TabButtonUI* tab = m_ActiveTab.Get();
    // A hidden tab is skipped, as ChangeTab paints it with the current balance when it is opened.
    // Capped items are skipped in the loop below because they can't be bought in this panel level,
    // whatever the balance.
    if (!tab || !tab->GetGameObject().ActiveInHierarchy()) return;
    TabConfig* config = TabConfigFor(*tab);
    if (!config) return;
    for (auto& item : config->PanelItems)
        if (item && !IsCapped(*config, *item)) item->RefreshOffer(balance, PriceOf(item->ThisUpgradable));
}

void UpgradeMultiTabBrain::ChangeTab(TabButtonUI& tab) {
    // Tapping the open tab again must not restart its scaling or switch its panel off and on.
    if (m_ActiveTab.Get() == &tab) return;
    TabConfig* config = TabConfigFor(tab);
    // Checked before the old tab is touched, so an unknown button leaves the current tab open.
    if (!config) return;
    if (TabButtonUI* old = m_ActiveTab.Get()) {
        ScaleTab(*old, false);
        if (TabConfig* oldConfig = TabConfigFor(*old); oldConfig && oldConfig->TabPanelUI)
            oldConfig->TabPanelUI->GetGameObject().SetActive(false);
    }
    m_ActiveTab = tab;
    // Painted while the panel is still off, so it appears with current prices. For a tab with
    // levels this also refreshes MinPanelLevel, which the next line hands to the items.
    PaintItems(tab, Balance());
    if (config->SupportLevels) SetMinLevelsOfItems(*config);
    if (config->TabPanelUI) config->TabPanelUI->GetGameObject().SetActive(true);
    ScaleTab(tab, true);
    SetLevels(tab);
}

bool UpgradeMultiTabBrain::IsCapped(const TabConfig& config, const TabPanelItemUI& item) const {
    if (!config.SupportLevels || !m_UpgradeManager) return false;
    const int level = m_UpgradeManager->GetCurrentLevelForUpgradable(item.ThisUpgradable);
    // Whole division gives the panel levels this item has completed. With 5 per panel level and
    // MinPanelLevel 1, level 5 gives 4 / 5 = 0 and can be bought, while level 6 gives 5 / 5 = 1
    // and has to wait. Once every item is at level 6, painting raises MinPanelLevel to 2 and level
    // 6 is open again.
    return (level - 1) / LevelsPerItem() >= config.MinPanelLevel;
}

void UpgradeMultiTabBrain::HandleUpgrade(TabPanelItemUI& item) {
    TabButtonUI* tab = item.ItemBelongsToTabButtonUI.Get();
    TabConfig* config = tab ? TabConfigFor(*tab) : nullptr;
    if (!config || !m_UpgradeManager) return;
    const Upgradable upgradable = item.ThisUpgradable;
    const int price = PriceOf(upgradable);
    const int balance = Balance();
    Engine::Log::Debug("UpgradeMultiTabBrain: balance {} for {} at {}", balance, kUpgradableNames.ToName(upgradable), price);
    if (!UpgradePurchase::IsForSale(price) || IsCapped(*config, item)) {
        // Complete, or done for this panel level: nothing to sell, so no advert either.
        PaintItems(*tab, balance);
        if (config->SupportLevels) SetMinLevelsOfItems(*config);
        return;
    }
    // Used for painting only, and only after a successful purchase: 80 coins and a price of 50
    // paint the items against 30. If the purchase fails, the balance read above is painted
    // instead.
    const int remaining = balance - price;
    if (UpgradePurchase(upgradable).Execute()) {
        if (HapticManager* haptics = UpgradePurchase::Haptics()) haptics->PlayHaptic(Engine::HapticType::MediumImpact);
        // This has to come before RepaintPostUpgrade, which reads the Progress and MinPanelLevel
        // that painting works out from the new level.
        PaintItems(*tab, remaining);
        if (config->SupportLevels) RepaintPostUpgrade(item, remaining);
    } else {
        // Too few coins: a plain repaint; the level bars only move for a purchase.
        PaintItems(*tab, balance);
        if (config->SupportLevels) SetMinLevelsOfItems(*config);
    }
    // Reached after a sale and after a refused one alike, but not from the early return above.
    UpgradePurchase::OfferInterstitial();
}

void UpgradeMultiTabBrain::HandleForceUpdate(TabPanelItemUI& item) {
    TabButtonUI* tab = item.ItemBelongsToTabButtonUI.Get();
    TabConfig* config = tab ? TabConfigFor(*tab) : nullptr;
    if (!config || !m_UpgradeManager) return;
    // Tested before the advert starts, so that nobody watches one for an item that can't be
    // raised; Grant tests again afterwards.
    if (!UpgradePurchase::IsForSale(PriceOf(item.ThisUpgradable)) || IsCapped(*config, item)) return;
    AdsManager* ads = UpgradePurchase::Ads();
    if (!ads) {
        Engine::Log::Warning("UpgradeMultiTabBrain '{}': no AdsManager is registered; no rewarded purchase",
                             GetGameObject().Name());
        return;
    }
    // The panel can be closed or built again while the advert runs, so the callback holds
    // references it can test instead of plain pointers.
    Engine::Ref<UpgradeMultiTabBrain> self(this);
    Engine::Ref<TabPanelItemUI> bought(item);
    ads->ShowRewardedAdIfAvailable(
        [self, bought] {
            if (self && bought) self->Grant(*bought);
        },
        {}, UpgradePurchase::RewardedPlacement(item.ThisUpgradable));
}

void UpgradeMultiTabBrain::Grant(TabPanelItemUI& item) {
    TabButtonUI* tab = item.ItemBelongsToTabButtonUI.Get();
    TabConfig* config = tab ? TabConfigFor(*tab) : nullptr;
    if (!config || !m_UpgradeManager) return;
    const Upgradable upgradable = item.ThisUpgradable;
    // The advert pays for this level, so the same balance is painted after the purchase with
    // nothing taken off.
    const int balance = Balance();
    // The advert ran for a while: the level may have become complete meanwhile.
    if (!UpgradePurchase::IsForSale(PriceOf(upgradable)) || IsCapped(*config, item)) {
        PaintItems(*tab, balance);
        return;
    }
    if (!UpgradePurchase(upgradable, UpgradePurchase::Means::REWARDED).Execute()) return;
    PaintItems(*tab, balance);
    if (config->SupportLevels) RepaintPostUpgrade(item, balance);
}

void UpgradeMultiTabBrain::RepaintPostUpgrade(TabPanelItemUI& item, int /*remainingCurrency*/) {
    TabButtonUI* tab = item.ItemBelongsToTabButtonUI.Get();
    TabConfig* config = tab ? TabConfigFor(*tab) : nullptr;
    if (!config || !config->TabPanelUI) return;
    TabPanelUI& panel = *config->TabPanelUI;
    // Progress 0 just after a purchase means the panel level has been completed, as when the tenth
    // of 10 purchases gives 10 % 10 = 0. Going straight to that value would empty the bar, so it
    // first runs to full and the callback then resets it.
    if (config->Progress == 0.f && config->TimeForUpgrade) {
        item.OverrideProgressTo(1.f);
        Engine::Ref<UpgradeMultiTabBrain> self(this);
        Engine::Ref<TabButtonUI> tabRef(tab);
        Engine::Ref<TabPanelUI> panelRef(panel);
        // The repaint comes a second later: by then the balance is what counts, not the remainder.
        panel.PanelProgressTo(1.f, [self, tabRef, panelRef] {
            if (!self || !tabRef || !panelRef) return;
            panelRef->SetPanelProgressTo(0.f);
            Engine::GameObject& view = panelRef->GetGameObject();
            // Only a panel that is itself switched on is turned off and on again; one that
            // ChangeTab has hidden in the meantime must stay hidden.
            if (view.ActiveSelf()) {
                view.SetActive(false);
                view.SetActive(true);
            }
            self->PaintItems(*tabRef, self->Balance());
            // Completes the step that painting left out at progress 0: the items now get the
            // minimum levels of the new panel level.
            if (TabConfig* now = self->TabConfigFor(*tabRef); now && now->SupportLevels) self->SetMinLevelsOfItems(*now);
        });
        return;
    }
    // Progress already includes this purchase, so the fourth of 10 moves the bar to 0.4. No
    // callback is needed, as the panel level stays the same.
    panel.PanelProgressTo(config->Progress, {});
    item.ProgressToNextLevel(config->MinPanelLevel, LevelsPerItem());
    if (config->SupportLevels) SetMinLevelsOfItems(*config);
}

}  // namespace Tarvo::Tech::IdleArcade
