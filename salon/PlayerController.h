#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/core/Ref.h"
#include "idle_arcade/IdleArcadePlayer.h"

namespace Engine {
class Animator;
class GameObject;
class ParticleEmitter;
}  // namespace Engine

namespace Tarvo::Tech {

class HapticManager;
class PlayerStackManager;
class SalonChair;

// The player: walks with the joystick through its movement handler, carries the stack and
// works at the chairs (the chairs change its state).
class PlayerController : public IdleArcade::IdleArcadePlayer {
public:
    enum class PlayerState : int32_t { IDLE = 0, CUTTING = 1, DYEING = 2 };

    // The first player created; none once it is destroyed.
    static PlayerController* Instance();
    static void ResetForTests();

    PlayerState m_CurrentPlayerState = PlayerState::IDLE;
    Engine::Ref<Engine::Animator> m_PlayerAnimator;
    Engine::Ref<Engine::Animator> m_ScissorsAnimator;
    Engine::Ref<::Tarvo::Tech::PlayerStackManager> m_PlayerStackManager;
    Engine::Ref<Engine::ParticleEmitter> m_DyeingParticle;
    std::vector<Engine::Ref<Engine::Animator>> m_SissorsAnimator;
    std::vector<Engine::Ref<Engine::GameObject>> m_SprayCans;
    float m_CurrentAnimSpeed = 0;
    float m_TargetAnimSpeed = 0;
    float m_AnimBlendSpeed = 5;
    Engine::Vector3 m_HaircutLookDirecton;

    ::Tarvo::Tech::PlayerStackManager* PlayerStackManager() const;
    PlayerState CurrentState() const { return m_CurrentPlayerState; }
    void ChangeState(PlayerState newState);
    // Faces the chair's forward (flattened) and slides to its PlayerPosition in 0.5 s.
    void SetHaircutChairDirection(SalonChair& chair);
    float GetHaircutTime();
};

}  // namespace Tarvo::Tech
