/*
 * Makes the upgrade panels and their views known to the component registry, pairing a quoted type
 * name with each class and a quoted field name with each listed member. The two halves of a pair
 * are tied together only here: the compiler checks the member pointer but not the text, so
 * renaming a member in C++ leaves its quoted name as it was, and changing the quoted name changes
 * what the registry knows the member by. Members that are filled while the game runs, such as the
 * list of built rows, are mostly left out.
 */
#include "idle_arcade/UpgradePanelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "idle_arcade/MultiTabUpgradePanel.h"
#include "idle_arcade/SingleTabUpgradePanel.h"
#include "idle_arcade/TabButtonUI.h"
#include "idle_arcade/TabPanelItemUI.h"
#include "idle_arcade/TabPanelUI.h"
#include "idle_arcade/UpgradeItemUI.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradeMultiTabBrain.h"
#include "idle_arcade/UpgradePanelManager.h"

namespace Tarvo::Tech::IdleArcade {

void RegisterUpgradePanelComponents(Engine::ComponentRegistry& registry) {
    // m_TabConfig is the list of tab descriptions, a different type from the TabConfig nested in
    // UpgradeMultiTabBrain, which holds a tab's runtime state and is not registered.
    registry.Register<MultiTabUpgradePanel>("MultiTabUpgradePanel")
        .Field("m_PopupParent", &MultiTabUpgradePanel::m_PopupParent)
        .Field("m_UpgradeMultiTabBrain", &MultiTabUpgradePanel::m_UpgradeMultiTabBrain)
        .Field("m_TabConfig", &MultiTabUpgradePanel::m_TabConfig)
        .Field("m_CloseButton", &MultiTabUpgradePanel::m_CloseButton);
    // Only the templates, parents, steps and purchase count are listed. The active tab, the
    // managers and m_TabToConfigDict are runtime state, so a new member of that kind needs no
    // entry. m_NumberOfLevelsForEachItem is bound raw: a value of 0 stays 0 in the field, and code
    // that needs the count has to go through LevelsPerItem(), which turns it into 1.
    registry.Register<UpgradeMultiTabBrain>("UpgradeMultiTabBrain")
        .Field("m_TabButtonTemplate", &UpgradeMultiTabBrain::m_TabButtonTemplate)
        .Field("m_TabPanelTemplate", &UpgradeMultiTabBrain::m_TabPanelTemplate)
        .Field("m_PanelItemTemplate", &UpgradeMultiTabBrain::m_PanelItemTemplate)
        .Field("m_TabButtonParent", &UpgradeMultiTabBrain::m_TabButtonParent)
        .Field("m_TabPanelParent", &UpgradeMultiTabBrain::m_TabPanelParent)
        .Field("m_NumberOfLevelsForEachItem", &UpgradeMultiTabBrain::m_NumberOfLevelsForEachItem)
        .Field("m_TabButtonStep", &UpgradeMultiTabBrain::m_TabButtonStep)
        .Field("m_ItemStep", &UpgradeMultiTabBrain::m_ItemStep);
    // In the first entry the class and the member share a name; the pointer names the member of
    // TabButtonUI, not the component type registered above.
    registry.Register<TabButtonUI>("TabButtonUI")
        .Field("UpgradeMultiTabBrain", &TabButtonUI::UpgradeMultiTabBrain)
        .Field("TabPanel", &TabButtonUI::TabPanel)
        .Field("TabIconImage", &TabButtonUI::TabIconImage)
        .Field("TabTitle", &TabButtonUI::TabTitle)
        .Field("m_Button", &TabButtonUI::m_Button);
    registry.Register<TabPanelUI>("TabPanelUI")
        .Field("m_ProgressBar", &TabPanelUI::m_ProgressBar)
        .Field("m_MinLevelTM", &TabPanelUI::m_MinLevelTM)
        .Field("m_MaxLevelTM", &TabPanelUI::m_MaxLevelTM)
        .Field("m_ItemContentParent", &TabPanelUI::m_ItemContentParent)
        .Field("m_AreLevelsEnabled", &TabPanelUI::m_AreLevelsEnabled)
        .Field("m_Brain", &TabPanelUI::m_Brain)
        .Field("m_Tab", &TabPanelUI::m_Tab);
    // The quoted names repeat the members exactly, prefix or no prefix: MinLevelTM here, but
    // m_MinLevelTM in TabPanelUI. Copying an entry from one view to the other needs both halves
    // adjusted.
    registry.Register<TabPanelItemUI>("TabPanelItemUI")
        .Field("m_ProgressBar", &TabPanelItemUI::m_ProgressBar)
        .Field("MinLevelTM", &TabPanelItemUI::MinLevelTM)
        .Field("MaxLevelTM", &TabPanelItemUI::MaxLevelTM)
        .Field("TitleTM", &TabPanelItemUI::TitleTM)
        .Field("CostTM", &TabPanelItemUI::CostTM)
        .Field("SubTitleTM", &TabPanelItemUI::SubTitleTM)
        .Field("CoinButton", &TabPanelItemUI::CoinButton)
        .Field("RVButton", &TabPanelItemUI::RVButton)
        .Field("AvailableButton", &TabPanelItemUI::AvailableButton)
        .Field("IconImage", &TabPanelItemUI::IconImage)
        .Field("CoinButtonLabel", &TabPanelItemUI::CoinButtonLabel)
        .Field("CostIcon", &TabPanelItemUI::CostIcon)
        .Field("UpgradeMultiTabBrain", &TabPanelItemUI::UpgradeMultiTabBrain)
        .Field("ThisUpgradable", &TabPanelItemUI::ThisUpgradable)
        .Field("ItemBelongsToTabButtonUI", &TabPanelItemUI::ItemBelongsToTabButtonUI)
        .Field("SpriteList", &TabPanelItemUI::SpriteList)
        .Field("IsStaticSpriteItem", &TabPanelItemUI::IsStaticSpriteItem);
    // These six names recur in UpgradePanelManager below, but each type binds its own members, so
    // a field added to or renamed in one list panel does not carry over to the other.
    registry.Register<SingleTabUpgradePanel>("SingleTabUpgradePanel")
        .Field("m_PopupParent", &SingleTabUpgradePanel::m_PopupParent)
        .Field("m_ItemContentParent", &SingleTabUpgradePanel::m_ItemContentParent)
        .Field("m_ItemTemplate", &SingleTabUpgradePanel::m_ItemTemplate)
        .Field("m_ItemStep", &SingleTabUpgradePanel::m_ItemStep)
        .Field("m_CloseButton", &SingleTabUpgradePanel::m_CloseButton)
        .Field("m_UpgradablesToDisplay", &SingleTabUpgradePanel::m_UpgradablesToDisplay);
    // The element type of m_UpgradablesToDisplay is a nested struct with its own FieldCodec,
    // declared in UpgradePanelManager.h and defined in UpgradePanelManager.cpp. A new member of
    // that struct is therefore added to the codec there, not to this list. m_ZoomCamera is listed
    // too, though ShowPopup replaces it with the camera it is given.
    registry.Register<UpgradePanelManager>("UpgradePanelManager")
        .Field("m_PopupParent", &UpgradePanelManager::m_PopupParent)
        .Field("m_ItemContentParent", &UpgradePanelManager::m_ItemContentParent)
        .Field("m_ItemTemplate", &UpgradePanelManager::m_ItemTemplate)
        .Field("m_ItemStep", &UpgradePanelManager::m_ItemStep)
        .Field("m_CloseButton", &UpgradePanelManager::m_CloseButton)
        .Field("m_UpgradablesToDisplay", &UpgradePanelManager::m_UpgradablesToDisplay)
        .Field("m_ZoomCamera", &UpgradePanelManager::m_ZoomCamera);
    // Upgradable and PanelManager are bound here, but for rows built by UpgradePanelManager the
    // values are overwritten in BuildItems right after the row is created, as is the delay inside
    // TransitionScale.
    registry.Register<UpgradeItemUI>("UpgradeItemUI")
        .Field("IconPlaceholder", &UpgradeItemUI::IconPlaceholder)
        .Field("ItemTitle", &UpgradeItemUI::ItemTitle)
        .Field("ItemLevelPlaceholder", &UpgradeItemUI::ItemLevelPlaceholder)
        .Field("CoinTextPlaceholder", &UpgradeItemUI::CoinTextPlaceholder)
        .Field("CoinButton", &UpgradeItemUI::CoinButton)
        .Field("TransitionScale", &UpgradeItemUI::TransitionScale)
        .Field("Upgradable", &UpgradeItemUI::Upgradable)
        .Field("PanelManager", &UpgradeItemUI::PanelManager);
}

}  // namespace Tarvo::Tech::IdleArcade
