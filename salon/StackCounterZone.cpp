/*
 * Runs a radial fill while a zone interaction lasts and adds one item to the player's stack each
 * time the fill completes. Beginning the interaction starts a fill if the stack has room, and each
 * completion starts the next one until the stack is full. Ending it, or disabling the component,
 * cancels both the fill and the delayed animation call and empties the bar.
 */
#include "salon/StackCounterZone.h"

#include "engine/services/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/HapticManager.h"
#include "salon/PlayerController.h"
#include "salon/PlayerStackManager.h"

namespace Tarvo::Tech {

void StackCounterZone::Start() {
    Stack();
    if (!m_HapticManager) m_HapticManager = Engine::RefTo(TarvoSDK::TryGet<HapticManager>());
    SetFill(0);
}

void StackCounterZone::OnDisable() { StopFill(); }

// Looks the stack up on first need and keeps it. The result is null while there is no player, so
// callers check it and a later call tries again.
PlayerStackManager* StackCounterZone::Stack() {
    if (!m_PlayerStack)
        if (PlayerController* player = PlayerController::Instance()) m_PlayerStack = Engine::RefTo(player->PlayerStackManager());
    return m_PlayerStack.Get();
}

void StackCounterZone::BeginZoneInteraction() {
    m_FillTween.Kill();
    PlayerStackManager* stack = Stack();
    if (stack && !stack->IsFull()) StartFill(m_MaxTime);
}

void StackCounterZone::EndZoneInteraction() {
    StopFill();
    if (Engine::Animator* model = m_ModelAnimator.Get()) model->ResetTrigger("Give");
}

void StackCounterZone::StopFill() {
    m_FillTween.Kill();
    m_OpenCall.Kill();
    SetFill(0);
}

void StackCounterZone::StartFill(float seconds) {
    // The tween below reads its current value from m_Fill, so the bar is emptied before the tween
    // is made.
    SetFill(0);
    m_OpenCall.Kill();
    // Runs alongside the fill: with the default times the animation fires at 0.8 s and the item
    // arrives at 1 s.
    m_OpenCall = Engine::Tweens::DelayedCall(m_OpenDelay, [this] { OpenCounterStack(); }, this);
    m_FillTween = Engine::Tweens::Fill(*this, [this] { return m_Fill; }, [this](float v) { SetFill(v); }, 1.f, seconds)
                      .OnComplete([this] { OnFillComplete(); });
}

void StackCounterZone::OnFillComplete() {
    PlayerStackManager* stack = Stack();
    if (!stack) return;
    stack->AddItemInStack(m_CounterType, m_SpawnPoint ? *m_SpawnPoint : GetGameObject());
    if (HapticManager* haptics = m_HapticManager.Get()) haptics->PlayHaptic(Engine::HapticType::LightImpact);
    if (!stack->IsFull()) StartFill(m_MaxTime);
}

void StackCounterZone::OpenCounterStack() {
    PlayerStackManager* stack = Stack();
    Engine::Animator* model = m_ModelAnimator.Get();
    if (!stack || !model || stack->IsFull()) return;
    model->ResetTrigger("Give");
    model->SetTrigger("Give");
}

void StackCounterZone::SetFill(float amount) {
    m_Fill = amount;
    if (Engine::Image* fill = m_RadialFill.Get()) fill->SetFillAmount(amount);
}

}  // namespace Tarvo::Tech
