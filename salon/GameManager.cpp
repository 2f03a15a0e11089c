/*
 * Holds the salon scene's play state and starts play from a touch or a button. The finger handler,
 * PlayButton and LevelCompleteCall all go through ChangeState, which reports a completed level to
 * GameController. The finger subscription lasts from OnEnable to OnDisable.
 */
#include "salon/GameManager.h"

#include "engine/core/Runtime.h"
#include "engine/services/CameraService.h"
#include "engine/ui/InputSystem.h"
#include "foundation/GameController.h"

namespace Tarvo::Tech {

Engine::Camera* GameManager::MainBrainCamera() const {
    if (m_MainCamera) return m_MainCamera.Get();
    auto* cameras = GetRuntime().GetSystem<Engine::CameraService>();
    return cameras ? cameras->MainCamera() : nullptr;
}

void GameManager::OnEnable() {
    if (auto* input = GetRuntime().GetSystem<Engine::InputSystem>())
        m_FingerDown = input->OnFingerDown.Subscribe([this](const Engine::Finger& f) { OnFingerDown(f); });
}

void GameManager::OnDisable() { m_FingerDown.Unsubscribe(); }

// A touch on the UI is left to the UI, and the IDLE test keeps touches during or after play from
// changing the state.
void GameManager::OnFingerDown(const Engine::Finger& finger) {
    if (!finger.overUI && m_GameState == GameState::IDLE) ChangeState(GameState::START);
}

void GameManager::PlayButton() { ChangeState(GameState::START); }

void GameManager::LevelCompleteCall() { ChangeState(GameState::COMPLETE); }

void GameManager::ChangeState(GameState newState) {
    // Repeating LevelCompleteCall while in COMPLETE stops here, so the level is not reported
    // twice.
    if (newState == m_GameState) return;
    m_GameState = newState;
    switch (newState) {
        case GameState::COMPLETE:
            m_LevelCompleteFlag = true;
            if (GameController* game = GameController::Instance()) game->LevelComplete(true);
            break;
        case GameState::IDLE:
        case GameState::START:
        case GameState::GAMEOVER:
            break;
    }
}

}  // namespace Tarvo::Tech
