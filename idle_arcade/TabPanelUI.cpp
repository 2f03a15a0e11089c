/*
 * Drives one tab page's level bar and its two level labels. Init stores the brain and tab and must
 * come before SetLevels, which returns early without them. Progress calls go straight to the bar
 * when there is one.
 */
#include "idle_arcade/TabPanelUI.h"

#include <string>
#include <utility>

#include "idle_arcade/TabButtonUI.h"
#include "idle_arcade/UpgradeMultiTabBrain.h"
#include "localization/LocalizedLabel.h"

namespace Tarvo::Tech::IdleArcade {

using Vestra::Localization::LocalizedLabel;

Engine::GameObject& TabPanelUI::ItemContentTransform() {
    return m_ItemContentParent ? *m_ItemContentParent : GetGameObject();
}

void TabPanelUI::Init(UpgradeMultiTabBrain& brain, TabButtonUI& tab) {
    m_Brain = brain;
    m_Tab = tab;
    // A tab the brain has no configuration for counts as a tab without levels.
    const UpgradeMultiTabBrain::TabConfig* config = brain.TabConfigFor(tab);
    m_AreLevelsEnabled = config && config->SupportLevels;
    if (m_ProgressBar) m_ProgressBar->GetGameObject().SetActive(m_AreLevelsEnabled);
    if (m_MinLevelTM) m_MinLevelTM->GetGameObject().SetActive(m_AreLevelsEnabled);
    if (m_MaxLevelTM) m_MaxLevelTM->GetGameObject().SetActive(m_AreLevelsEnabled);
}

// The callback runs even when there is no bar, so a caller's next step is not lost.
void TabPanelUI::PanelProgressTo(float progress, std::function<void()> callback) {
    if (m_ProgressBar)
        m_ProgressBar->ProgressTo(progress, std::move(callback));
    else if (callback)
        callback();
}

void TabPanelUI::SetPanelProgressTo(float progress) {
    if (m_ProgressBar) m_ProgressBar->SetProgressTo(progress);
}

void TabPanelUI::SetLevels() {
    if (!m_Brain || !m_Tab) return;
    // Looked up again on each call, so the labels follow the current MinPanelLevel: 3 shows 3 and
    // 4.
    const UpgradeMultiTabBrain::TabConfig* config = m_Brain->TabConfigFor(*m_Tab);
    if (!config || !config->SupportLevels) return;
    if (m_MinLevelTM) LocalizedLabel::Show(*m_MinLevelTM, kLevelKey, {std::to_string(config->MinPanelLevel)});
    if (m_MaxLevelTM) LocalizedLabel::Show(*m_MaxLevelTM, kLevelKey, {std::to_string(config->MinPanelLevel + 1)});
}

}  // namespace Tarvo::Tech::IdleArcade
