/*
 * Connects a tabbed upgrade pop-up to its controls and decodes its configuration from JSON. Init
 * hands the upgrade manager and tab settings to the brain component, which builds the views;
 * ShowPopup has the brain repaint them before the pop-up becomes active. The close button and the
 * back control share one path through HidePopup, which also restores the default camera. The
 * readers at the end mirror the nesting of the settings: tab, panel, item.
 */
#include "idle_arcade/MultiTabUpgradePanel.h"

#include "engine/base/Log.h"
#include "engine/scene/RecordReader.h"
#include "engine/ui/InputSystem.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradeMultiTabBrain.h"
#include "screens/CameraSwitcher.h"

namespace Tarvo::Tech::IdleArcade {

// A brain assigned beforehand wins; otherwise the first call looks on this object and caches what
// it finds. A failed lookup is not remembered, so the next call searches again, and callers must
// handle null.
UpgradeMultiTabBrain* MultiTabUpgradePanel::Brain() {
    if (!m_UpgradeMultiTabBrain) m_UpgradeMultiTabBrain = Engine::RefTo(GetGameObject().GetComponent<UpgradeMultiTabBrain>());
    return m_UpgradeMultiTabBrain.Get();
}

void MultiTabUpgradePanel::OnEnable() {
    if (m_CloseButton) m_OnClose = m_CloseButton->OnClick.Subscribe([this] { HandleCloseBtnClick(); });
    m_OnEscape = Engine::InputSystem::OnEscape(GetRuntime(), [this] {
        // The subscription lasts as long as the component is enabled, not as long as the pop-up is
        // open. Without this test, a back press with the panel closed would still switch the
        // camera.
        if (m_PopupParent && m_PopupParent->ActiveSelf()) HandleCloseBtnClick();
    });
}

// Both handlers capture this, so they are dropped here and subscribed afresh by the next OnEnable.
void MultiTabUpgradePanel::OnDisable() {
    m_OnClose.Unsubscribe();
    m_OnEscape.Unsubscribe();
}

void MultiTabUpgradePanel::Init(UpgradeManager& upgradeManager) {
    m_UpgradeManager = upgradeManager;
    if (UpgradeMultiTabBrain* brain = Brain())
        brain->BuildTabAndPanel(upgradeManager, m_TabConfig);
    else
        Engine::Log::Error("MultiTabUpgradePanel '{}': no UpgradeMultiTabBrain; the panel sells nothing",
                           GetGameObject().Name());
}

void MultiTabUpgradePanel::ShowPopup() {
    // Painting comes first, so the views are brought up to date before they are shown. Without a
    // brain the pop-up still opens, unpainted.
    if (UpgradeMultiTabBrain* brain = Brain()) brain->PaintAllTabs();
    if (m_PopupParent) m_PopupParent->SetActive(true);
}

void MultiTabUpgradePanel::HidePopup() {
    // The camera returns to the default even when m_PopupParent is unset.
    if (CameraSwitcher* switcher = CameraSwitcher::Instance()) switcher->SwitchCameraPermanent(Cameras::DefaultCamera);
    if (m_PopupParent) m_PopupParent->SetActive(false);
}

}  // namespace Tarvo::Tech::IdleArcade

using Tarvo::Tech::IdleArcade::MultiTabUpgradePanel;

bool Engine::FieldCodec<MultiTabUpgradePanel::ItemConfig>::Read(const nlohmann::json& j,
                                                                MultiTabUpgradePanel::ItemConfig& out,
                                                                FieldContext& ctx) {
    MultiTabUpgradePanel::ItemConfig c;
    if (!RecordReader(j, "item config", ctx)
             .Key("HasMultipleSprites", c.HasMultipleSprites)
             .Key("ItemTitle", c.ItemTitle)
             .Key("SubTitle", c.SubTitle)
             .Key("IconsForLevel", c.IconsForLevel)
             .Key("ItemIcon", c.ItemIcon)
             .Key("Upgradable", c.Upgradable)
             .Read())
        return false;
    // Filled only after the whole record has been read; a failed read leaves the caller's value as
    // it was. The other two readers do the same.
    out = std::move(c);
    return true;
}

bool Engine::FieldCodec<MultiTabUpgradePanel::PanelConfig>::Read(const nlohmann::json& j,
                                                                 MultiTabUpgradePanel::PanelConfig& out,
                                                                 FieldContext& ctx) {
    MultiTabUpgradePanel::PanelConfig c;
    if (!RecordReader(j, "panel config", ctx).Key("ItemConfigs", c.ItemConfigs).Read()) return false;
    out = std::move(c);
    return true;
}

bool Engine::FieldCodec<MultiTabUpgradePanel::TabConfig>::Read(const nlohmann::json& j,
                                                               MultiTabUpgradePanel::TabConfig& out,
                                                               FieldContext& ctx) {
    MultiTabUpgradePanel::TabConfig c;
    if (!RecordReader(j, "tab config", ctx)
             .Key("TabIcon", c.TabIcon)
             .Key("Title", c.Title)
             .Key("ShouldSupportLevels", c.ShouldSupportLevels)
             .Key("PanelConfig", c.PanelConfig)
             .Read())
        return false;
    out = std::move(c);
    return true;
}
