/*
 * Passes clicks on a tab's button to the brain's ChangeTab, listening only between OnEnable and
 * OnDisable.
 */
#include "idle_arcade/TabButtonUI.h"

#include "engine/core/GameObject.h"
#include "idle_arcade/UpgradeMultiTabBrain.h"

namespace Tarvo::Tech::IdleArcade {

Engine::Button* TabButtonUI::ClickButton() {
    // The lookup result is kept in m_Button, so a button assigned beforehand wins over the one on
    // this object.
    if (!m_Button) m_Button = Engine::RefTo(GetGameObject().GetComponent<Engine::Button>());
    return m_Button.Get();
}

void TabButtonUI::OnEnable() {
    if (Engine::Button* button = ClickButton()) m_OnClick = button->OnClick.Subscribe([this] { _HandleBtnClick(); });
}

void TabButtonUI::OnDisable() { m_OnClick.Unsubscribe(); }

void TabButtonUI::_HandleBtnClick() {
    if (UpgradeMultiTabBrain) UpgradeMultiTabBrain->ChangeTab(*this);
}

}  // namespace Tarvo::Tech::IdleArcade
