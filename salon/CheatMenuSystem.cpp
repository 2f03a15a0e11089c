/*
 * Shows and hides the cheat menu canvas. A press over the UI records the finger and its start
 * time, LateUpdate opens the menu once the hold has lasted longer than m_HoldTime, and lifting
 * that finger cancels it. Keys open and close the menu directly. Awake has to supply the canvas
 * before OnEnable looks for its close button.
 */
#include "salon/CheatMenuSystem.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputSystem.h"
#include "salon/CheatMenuLayout.h"
#include "salon/CheatMenuUI.h"

namespace Tarvo::Tech {

void CheatMenuSystem::Awake() {
    if (!m_CheatCanvas) {
        m_CheatCanvas = BuildCheatMenu(GetRuntime(), nullptr);
    }
}

void CheatMenuSystem::OnEnable() {
    if (auto* input = GetRuntime().GetSystem<Engine::InputSystem>()) {
        m_Down = input->OnFingerDown.Subscribe([this](const Engine::Finger& f) { OnFingerDown(f); });
        m_Up = input->OnFingerUp.Subscribe([this](const Engine::Finger& f) { OnFingerUp(f); });
        // A keyboard opens it at once; the back control closes it.
        m_Keys = input->OnKeyDown.Subscribe([this](Engine::InputSystem::Key key) {
            if (key == Engine::InputSystem::Key::F1) OpenCheatMenu();
            if (key == Engine::InputSystem::Key::Escape) CloseCheatMenu();
        });
    }
    if (m_CheatCanvas)
        if (auto* ui = m_CheatCanvas->GetComponentInChildren<CheatMenuUI>(true); ui && ui->m_CloseButton)
            m_Close = ui->m_CloseButton->OnClick.Subscribe([this] { CloseCheatMenu(); });
}

void CheatMenuSystem::OnDisable() {
    m_Down.Unsubscribe();
    m_Up.Unsubscribe();
    m_Close.Unsubscribe();
    m_Keys.Unsubscribe();
    // A lift while disabled goes unseen, so a hold kept here could open the menu by itself after
    // the next enable.
    m_InTouch = false;
}

// A second finger pressed on the UI takes the hold over and restarts its time; lifting the first
// then changes nothing.
void CheatMenuSystem::OnFingerDown(const Engine::Finger& finger) {
    if (!finger.overUI) return;
    Engine::Log::Debug("Here");
    m_InTouch = true;
    m_TouchFinger = finger.id;
    m_TouchStartTime = static_cast<float>(GetRuntime().GetClock().UnscaledTime());
}

void CheatMenuSystem::OnFingerUp(const Engine::Finger& finger) {
    if (finger.id == m_TouchFinger) m_InTouch = false;
}

void CheatMenuSystem::LateUpdate() {
    if (!m_InTouch) return;
    const double held = GetRuntime().GetClock().UnscaledTime() - m_TouchStartTime;
    // With a hold time of 5, a press at 12.0 opens the menu on the first frame after 17.0.
    if (held <= m_HoldTime) return;
    // One hold opens the menu once, so that it can be closed while the finger is still down.
    m_InTouch = false;
    OpenCheatMenu();
}

void CheatMenuSystem::OpenCheatMenu() {
    if (m_CheatCanvas) m_CheatCanvas->SetActive(true);
}

void CheatMenuSystem::CloseCheatMenu() {
    if (m_CheatCanvas) m_CheatCanvas->SetActive(false);
}

}  // namespace Tarvo::Tech
