#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/services/Camera.h"
#include "engine/ui/Finger.h"
#include "foundation/SingletonMB.h"

namespace Tarvo::Tech {

// The salon scene's play state, its main camera and the configured service times.
class GameManager : public SingletonMB<GameManager> {
public:
    enum class GameState : int32_t { IDLE = 0, START = 1, COMPLETE = 2, GAMEOVER = 3 };

    GameState m_GameState = GameState::IDLE;
    Engine::Ref<Engine::Camera> m_MainCamera;
    bool m_LevelCompleteFlag = false;
    bool m_PortalFlag = false;
    float Configurable_HaircutTimeByPLAYER = 0;
    float Configurable_HaircutTimeByAI = 0;

    // The scene's camera, or the engine's main camera when the scene names none.
    Engine::Camera* MainBrainCamera() const;

    void OnEnable() override;
    void OnDisable() override;

    void PlayButton();
    void LevelCompleteCall();

    GameState State() const { return m_GameState; }
    void ChangeState(GameState newState);

private:
    void OnFingerDown(const Engine::Finger& finger);

    Engine::Subscription m_FingerDown;
};

}  // namespace Tarvo::Tech
