/*
 * Runs the player in the salon scene: walking, facing a chair while working, animation blending,
 * tools, camera and haptics. Each Update picks a branch by m_CurrentPlayerState, which sets a
 * target animation speed, and BlendAnimation then eases the animator toward it. Chairs drive the
 * working part: they call SetHaircutChairDirection to store a facing and slide the player over,
 * then ChangeState to swap tools, camera and haptic rhythm, and ChangeState again with IDLE when
 * the work ends. Finger events only change a counter, which the idle branch reads to allow
 * walking.
 */
#include "salon/PlayerController.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/Animator.h"
#include "engine/services/ParticleEmitter.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/InputSystem.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/HapticManager.h"
#include "idle_arcade/UpgradesHandler.h"
#include "salon/MovementHandler.h"
#include "salon/PlayerStackManager.h"
#include "salon/RotateToward.h"
#include "salon/SalonChair.h"
#include "screens/CameraSwitcher.h"

namespace Tarvo::Tech {

namespace {
// The run's player: the first one awake.
struct PlayerInstance {
    Engine::Ref<PlayerController> instance;
};
}  // namespace

// Null without a current run or a living player, so callers have to check the result.
PlayerController* PlayerController::Instance() {
    PlayerInstance* state = Engine::CurrentPerRun<PlayerInstance>();
    return state ? state->instance.Get() : nullptr;
}

::Tarvo::Tech::PlayerStackManager* PlayerController::PlayerStackManager() const { return m_PlayerStackManager.Get(); }

::Tarvo::Tech::MovementHandler* PlayerController::Movement() const { return dynamic_cast<::Tarvo::Tech::MovementHandler*>(m_MovementHandler.Get()); }

void PlayerController::Awake() {
    Engine::Ref<PlayerController>& instance = GetRuntime().PerRun<PlayerInstance>().instance;
    // A second player that awakes while the first lives does not replace it.
    if (!instance) instance = Engine::Ref<PlayerController>(this);
    // References that are already set are kept; only empty ones are looked up.
    if (!m_HapticManager) m_HapticManager = Engine::RefTo(TarvoSDK::TryGet<HapticManager>());
    if (!m_PlayerStackManager) m_PlayerStackManager = Engine::RefTo(GetGameObject().GetComponent<::Tarvo::Tech::PlayerStackManager>());
    if (!m_MovementHandler) m_MovementHandler = Engine::RefTo(GetGameObject().GetComponent<::Tarvo::Tech::MovementHandler>());
}

void PlayerController::OnDestroy() {
    Engine::Ref<PlayerController>& instance = GetRuntime().PerRun<PlayerInstance>().instance;
    // Only the registered player clears the slot, so destroying a second one leaves Instance()
    // intact.
    if (instance == this) instance.Reset();
}

void PlayerController::OnEnable() { SubscribeInput(); }

void PlayerController::OnDisable() {
    m_FingerDownSub.Unsubscribe();
    m_FingerUpSub.Unsubscribe();
    // Releases that happen while unsubscribed are never counted, so the count starts again from
    // zero.
    m_FingersDown = 0;
    m_HapticRoutine = {};  // the runtime stops a disabled component's routines
}

// Retried each frame: the input system may join the runtime after the player.
void PlayerController::SubscribeInput() {
    // OnEnable and every Update come through here; without this check each frame would add another
    // pair of handlers.
    if (m_FingerDownSub.IsConnected()) return;
    Engine::InputSystem* input = GetRuntime().GetSystem<Engine::InputSystem>();
    if (!input) return;
    // A press on a button is for the button, not for walking.
    m_FingerDownSub = input->OnFingerDown.Subscribe([this](const Engine::Finger& f) {
        if (!f.overUI) ++m_FingersDown;
    });
    m_FingerUpSub = input->OnFingerUp.Subscribe([this](const Engine::Finger& f) {
        // A finger pressed before a disable can lift after the count was reset; the check keeps
        // the count from reaching -1.
        if (!f.overUI && m_FingersDown > 0) --m_FingersDown;
    });
}

void PlayerController::Update() {
    SubscribeInput();
    const float dt = GetRuntime().GetClock().DeltaTime();
    switch (m_CurrentPlayerState) {
        case PlayerState::IDLE: UpdateIdle(dt); break;
        case PlayerState::CUTTING:
        case PlayerState::DYEING: UpdateWorking(dt); break;
    }
    // Runs after the state branch, so it blends toward the target chosen in this same frame.
    BlendAnimation(dt);
}

void PlayerController::UpdateIdle(float /*dt*/) {
    ::Tarvo::Tech::MovementHandler* movement = Movement();
    if (!movement) {
        m_TargetAnimSpeed = 0;
        return;
    }
    // A direction set on the joystick from outside (keyboard, autopilot) walks like a held finger.
    movement->SetCanMove(m_FingersDown > 0 || movement->HasExternalInput());
    // CanMove is asked again after SetCanMove, so the handler has the last word on walking.
    if (movement->CanMove()) movement->Move();
    m_TargetAnimSpeed = movement->MovementSpeed();
}

void PlayerController::UpdateWorking(float dt) {
    m_TargetAnimSpeed = 0;
    // Set every working frame, so a held finger cannot walk the player away from the chair.
    if (::Tarvo::Tech::MovementHandler* movement = Movement()) movement->SetCanMove(false);
    Engine::Vector3 look = m_HaircutLookDirecton;
    look.y = 0;
    // A zero direction gives no facing to turn to, so the body keeps its rotation.
    if (look.SqrMagnitude() <= 1e-8f) return;
    Engine::Transform& body = GetTransform();
    // At the default 200 degrees per second, a 0.02 s frame turns at most 4 degrees, and a quarter
    // turn takes 0.45 s.
    body.SetRotation(RotateToward(body.Rotation(), Engine::Quaternion::LookRotation(look), m_WorkTurnSpeed * dt));
}

void PlayerController::BlendAnimation(float dt) {
    // With the default blend speed of 5, a drop from 1 to 0 takes 0.2 s.
    m_CurrentAnimSpeed = Engine::Mathf::MoveTowards(m_CurrentAnimSpeed, m_TargetAnimSpeed, m_AnimBlendSpeed * dt);
    if (Engine::Animator* animator = m_PlayerAnimator.Get())
        animator->SetFloat("Forward", std::clamp(m_CurrentAnimSpeed * 3, 0.2f, 0.7f));
}

void PlayerController::ChangeState(PlayerState newState) {
    // Asking for the current state again does nothing, so the haptic loop and the animator
    // triggers are not restarted.
    if (newState == m_CurrentPlayerState) return;
    m_CurrentPlayerState = newState;
    Engine::Animator* animator = m_PlayerAnimator.Get();
    Engine::ParticleEmitter* dye = m_DyeingParticle.Get();
    CameraSwitcher* cameras = CameraSwitcher::Instance();
    // Must come before the switch: the working cases overwrite m_HapticRoutine, and a loop still
    // running would then have no handle to stop it by.
    StopHapticRepeat();
    switch (newState) {
        case PlayerState::CUTTING:
            // Cutting pulses twice a second; dyeing, at 0.15 s, pulses more than six times a
            // second.
            m_HapticRoutine = StartRoutine(RepeatHaptic(0.5f));
            if (dye) dye->Stop();
            if (cameras) cameras->SwitchCameraPermanent(Cameras::PlayerWorkingCamera);
            if (animator) animator->SetBool("Cutting", true);
            SetToolsActive(true, false);
            break;
        case PlayerState::DYEING:
            m_HapticRoutine = StartRoutine(RepeatHaptic(0.15f));
            if (dye) dye->Play();
            if (cameras) cameras->SwitchCameraPermanent(Cameras::PlayerWorkingCamera);
            if (animator) animator->SetBool("Dye", true);
            SetToolsActive(false, true);
            break;
        case PlayerState::IDLE:
            if (dye) dye->Stop();
            if (cameras) cameras->SwitchCameraPermanent(Cameras::DefaultCamera);
            SetToolsActive(false, false);
            if (animator) {
                // Both flags are cleared because IDLE can follow either kind of work.
                animator->SetBool("Cutting", false);
                animator->SetBool("Dye", false);
                animator->SetTrigger("Reset");
            }
            break;
    }
}

void PlayerController::SetToolsActive(bool scissors, bool sprayCans) {
    for (const auto& ref : m_SissorsAnimator) {
        Engine::Animator* tool = ref.Get();
        if (!tool) continue;
        // The object is activated before its bool is set, so a tool being shown is already active
        // when it gets "Cut".
        tool->GetGameObject().SetActive(scissors);
        tool->SetBool("Cut", scissors);
    }
    for (const auto& ref : m_SprayCans)
        if (Engine::GameObject* can = ref.Get()) can->SetActive(sprayCans);
}

void PlayerController::PlayHaptic() {
    if (HapticManager* haptics = m_HapticManager.Get()) haptics->PlayHaptic(Engine::HapticType::LightImpact);
}

Engine::Routine PlayerController::RepeatHaptic(float interval) {
    // Never ends by itself; it runs until StopHapticRepeat or a disable stops it.
    while (true) {
        PlayHaptic();
        co_await Engine::WaitForSeconds{interval};
    }
}

void PlayerController::StopHapticRepeat() {
    if (m_HapticRoutine) StopRoutine(m_HapticRoutine);
    m_HapticRoutine = {};
}

void PlayerController::SetHaircutChairDirection(SalonChair& chair) {
    Engine::Vector3 forward = chair.GetTransform().Forward();
    forward.y = 0;
    // Kept for UpdateWorking, which does the actual turning over the following frames.
    m_HaircutLookDirecton = forward.Normalized();
    Engine::GameObject* spot = chair.PlayerPosition.Get();
    if (!spot) {
        // Without a spot the player still turns to the chair's direction but stays where it is.
        Engine::Log::Warning("PlayerController: chair '{}' has no PlayerPosition", chair.GetGameObject().Name());
        return;
    }
    const Engine::Vector3 target = spot->GetTransform().Position();
    Engine::Transform& body = GetTransform();
    // The player's own height is kept, so a spot placed higher or lower does not lift or sink the
    // body.
    Engine::Tweens::Move(body, {target.x, body.Position().y, target.z}, 0.5f);
}

float PlayerController::GetHaircutTime() {
    IdleArcade::UpgradesHandler* upgrades = IdleArcade::UpgradesHandler::Instance();
    return upgrades ? upgrades->GetPlayerHaircutTime() : 0.f;
}

}  // namespace Tarvo::Tech
