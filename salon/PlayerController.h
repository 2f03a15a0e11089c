#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "idle_arcade/IdleArcadePlayer.h"

namespace Engine {
class Animator;
class GameObject;
class ParticleEmitter;
}  // namespace Engine

namespace Tarvo::Tech {

class HapticManager;
class MovementHandler;
class PlayerStackManager;
class SalonChair;

// The player: walks with the joystick through its movement handler, carries the stack and
// works at the chairs (the chairs change its state).
class PlayerController : public IdleArcade::IdleArcadePlayer {
public:
    enum class PlayerState : int32_t { IDLE = 0, CUTTING = 1, DYEING = 2 };

    // The first player created; none once it is destroyed.
    static PlayerController* Instance();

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
    Engine::Ref<HapticManager> m_HapticManager;  // taken from TarvoSDK at creation when unset
    float m_WorkTurnSpeed = 200;                   // degrees per second toward the chair while working

    ::Tarvo::Tech::PlayerStackManager* PlayerStackManager() const;
    PlayerState CurrentState() const { return m_CurrentPlayerState; }
    void ChangeState(PlayerState newState);
    // Faces the chair's forward (flattened) and slides to its PlayerPosition in 0.5 s.
    void SetHaircutChairDirection(SalonChair& chair);
    float GetHaircutTime();

    // The movement handler as its salon type (none when it is not one).
    ::Tarvo::Tech::MovementHandler* Movement() const;
    // Fingers down now that started off the UI.
    int FingersDown() const { return m_FingersDown; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SubscribeInput();
    void UpdateIdle(float dt);
    void UpdateWorking(float dt);
    void BlendAnimation(float dt);
    void SetToolsActive(bool scissors, bool sprayCans);
    void PlayHaptic();
    Engine::Routine RepeatHaptic(float interval);
    void StopHapticRepeat();

    Engine::Subscription m_FingerDownSub, m_FingerUpSub;
    int m_FingersDown = 0;
    Engine::RoutineHandle m_HapticRoutine;
};

inline constexpr auto kPlayerStateNames = Engine::MakeEnumNames<PlayerController::PlayerState>(
    "player state", {{"IDLE", PlayerController::PlayerState::IDLE},
                     {"CUTTING", PlayerController::PlayerState::CUTTING},
                     {"DYEING", PlayerController::PlayerState::DYEING}});

}  // namespace Tarvo::Tech

// Written by name ("CUTTING") or by value.
template <>
struct Engine::FieldCodec<Tarvo::Tech::PlayerController::PlayerState>
    : Engine::NamedEnumCodec<Tarvo::Tech::kPlayerStateNames> {};
