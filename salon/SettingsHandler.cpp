/*
 * Funnels the button, taps outside the UI and the escape action into one toggle, which shows or
 * hides the children listed in Awake.
 */
#include "salon/SettingsHandler.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputSystem.h"

namespace Tarvo::Tech {

void SettingsHandler::Awake() {
    childList.clear();
    // Children added later are not in this list and do not follow the menu.
    for (Engine::GameObject* child : GetTransform().Children()) childList.emplace_back(child);
    ShowChildren(false);
}

void SettingsHandler::OnEnable() {
    if (auto* button = GetGameObject().GetComponent<Engine::Button>())
        m_Click = button->OnClick.Subscribe([this] { OnClick(); });
    if (auto* input = GetRuntime().GetSystem<Engine::InputSystem>())
        m_FingerDown = input->OnFingerDown.Subscribe([this](const Engine::Finger& finger) {
            // OnClick toggles, so the open check keeps a stray tap from opening the menu; taps on
            // the UI are left to the buttons.
            if (!finger.overUI && isSettingsOpen) OnClick();
        });
    m_Escape = Engine::InputSystem::OnEscape(GetRuntime(), [this] {
        if (isSettingsOpen) OnClick();
    });
}

void SettingsHandler::OnDisable() {
    m_Click.Unsubscribe();
    m_FingerDown.Unsubscribe();
    m_Escape.Unsubscribe();
}

void SettingsHandler::OnClick() {
    ShowChildren(!isSettingsOpen);
    isSettingsOpen = !isSettingsOpen;
}

void SettingsHandler::ShowChildren(bool show) {
    for (const auto& child : childList)
        if (child) child->SetActive(show);
}

}  // namespace Tarvo::Tech
