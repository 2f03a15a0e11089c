/*
 * Passes a button's clicks on to the scene's canvas manager. The button is found on waking, and
 * the click subscription lasts from enable to disable, so a disabled object forwards nothing.
 */
#include "screens/CanvasButton.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "screens/CanvasManager.h"

namespace Tarvo::Tech {

void CanvasButton::Awake() {
    if (!m_Button) m_Button = Engine::RefTo(GetGameObject().GetComponent<Engine::Button>());
    if (!m_Button) Engine::Log::Error("CanvasButton '{}': no Button on the object and m_Button is unset", GetGameObject().Name());
}

void CanvasButton::OnEnable() {
    if (Engine::Button* button = m_Button.Get()) m_OnClick = button->OnClick.Subscribe([this] { Click(); });
}

void CanvasButton::OnDisable() { m_OnClick.Unsubscribe(); }

void CanvasButton::Click() {
    // Looked up at each click, so the manager need not exist yet when this object is enabled.
    CanvasManager* manager = CanvasManager::Instance();
    if (!manager) {
        Engine::Log::Error("CanvasButton '{}': the scene has no CanvasManager", GetGameObject().Name());
        return;
    }
    switch (m_Action) {
        case Action::Start: manager->_Handle_Button_Start(); break;
        case Action::Next: manager->_Handle_Button_Next(); break;
    }
}

}  // namespace Tarvo::Tech
