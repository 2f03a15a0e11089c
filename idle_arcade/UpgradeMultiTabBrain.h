#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "idle_arcade/MultiTabUpgradePanel.h"

namespace Tarvo::Tech {
class CurrencyManager;
}

namespace Tarvo::Tech::IdleArcade {

class TabButtonUI;
class TabPanelUI;
class TabPanelItemUI;
class UpgradeManager;

// Builds the multi-tab panel's views and runs its purchases. In a tab with levels the items
// advance together: each may be bought N times per panel level, and the panel level rises once
// every item has used its N purchases.
class UpgradeMultiTabBrain : public Engine::Component {
public:
    static constexpr float kActiveTabScale = 1.2f;
    static constexpr float kTabScaleSeconds = 0.3f;

    // The runtime state of one tab.
    struct TabConfig {
        bool SupportLevels = false;
        Engine::Ref<IdleArcade::TabPanelUI> TabPanelUI;
        std::vector<Engine::Ref<TabPanelItemUI>> PanelItems;
        float Progress = 0;
        int32_t MinPanelLevel = 1;
        bool TimeForUpgrade = false;
    };

    Engine::Template m_TabButtonTemplate;
    Engine::Template m_TabPanelTemplate;
    Engine::Template m_PanelItemTemplate;
    Engine::Ref<Engine::GameObject> m_TabButtonParent;
    Engine::Ref<Engine::GameObject> m_TabPanelParent;
    int32_t m_NumberOfLevelsForEachItem = 3;  // N: purchases of one item per panel level
    // Offsets between consecutive tab buttons and between consecutive items, in canvas units.
    Engine::Vector2 m_TabButtonStep{220, 0};
    Engine::Vector2 m_ItemStep{0, -150};
    Engine::Ref<TabButtonUI> m_ActiveTab;
    Engine::Ref<UpgradeManager> m_UpgradeManager;
    Engine::Ref<CurrencyManager> m_CurrencyManager;
    // In tab order.
    std::vector<std::pair<Engine::Ref<TabButtonUI>, TabConfig>> m_TabToConfigDict;

    void BuildTabAndPanel(UpgradeManager& upgradeManager, const std::vector<MultiTabUpgradePanel::TabConfig>& tabs);
    void PaintAllTabs();
    void PaintItems(TabButtonUI& tab, int availableCurrency);
    void SetLevels(TabButtonUI& tab);
    void ChangeTab(TabButtonUI& tab);
    void HandleUpgrade(TabPanelItemUI& item);
    void HandleForceUpdate(TabPanelItemUI& item);
    void RepaintPostUpgrade(TabPanelItemUI& item, int remainingCurrency);
    TabConfig* TabConfigFor(const TabButtonUI& tab);

    // N, at least 1 (a smaller configured value is used as 1, with a warning at build).
    int LevelsPerItem() const { return m_NumberOfLevelsForEachItem < 1 ? 1 : m_NumberOfLevelsForEachItem; }
    std::vector<TabButtonUI*> Tabs() const;
    int Balance() const;

private:
    void PaintSpecificTabWithLevels(TabConfig& config, int availableCurrency);
    void SetMinLevelsOfItems(TabConfig& config);
    int PriceOf(Upgradable upgradable) const;
    // A levels tab whose items share one maximum level M with (M - 1) a multiple of N.
    bool LevelsAreValid(const MultiTabUpgradePanel::TabConfig& tab, const std::string& where) const;
    void ScaleTab(TabButtonUI& tab, bool active);
    void Grant(TabPanelItemUI& item);
    void OnBalanceChanged(int balance);
    // An item of a levels tab that has used its purchases of the current panel level.
    bool IsCapped(const TabConfig& config, const TabPanelItemUI& item) const;
    Engine::GameObject* Instantiate(const Engine::Template& t, Engine::GameObject* parent, Engine::Vector2 step,
                                    size_t index);

    Engine::Subscription m_OnBalance;
};

}  // namespace Tarvo::Tech::IdleArcade
