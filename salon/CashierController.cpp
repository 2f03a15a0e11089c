/*
 * Runs a walk to one place and then stands still. SetDestination wakes the navigation agent and
 * starts the walk, Update polls WalkEnded while walking, and ChangeState applies the entry actions
 * of the new state. Entering IDLE switches the agent off, so SetDestination has to switch it on
 * again before it asks for a path.
 */
#include "salon/CashierController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/services/Animator.h"

namespace Tarvo::Tech {

void CashierController::Awake() {
    if (!m_AIAgent) m_AIAgent = Engine::RefTo(GetGameObject().GetComponent<Engine::NavMeshAgent>());
    if (!m_CashierAnimator) m_CashierAnimator = Engine::RefTo(GetGameObject().GetComponentInChildren<Engine::Animator>(true));
}

void CashierController::SetDestination(Engine::Vector3 position) {
    Engine::NavMeshAgent* agent = m_AIAgent.Get();
    if (agent) {
        agent->SetEnabled(true);
        agent->SetIsStopped(false);
    }
    if (!agent || !agent->SetDestination(position)) {
        // Off the walkable surface: stand there at once rather than wait for a walk that never ends.
        GetTransform().SetPosition(position);
        ChangeState(CashierState::IDLE);
        return;
    }
    // Stillness counted during an earlier walk must not shorten this one.
    m_StillSeconds = 0;
    ChangeState(CashierState::MOVE_TO_COUNTER);
}

bool CashierController::WalkEnded() {
    const Engine::NavMeshAgent* agent = m_AIAgent.Get();
    if (!agent || agent->HasArrived()) return true;
    // The speed is compared squared, so 1e-4 means slower than 0.01 units per second. Waiting for
    // a path does not count as standing still.
    const bool still = !agent->PathPending() && agent->Velocity().SqrMagnitude() < 1e-4f;
    // One moving frame sets the sum back to zero: two stops of 0.6 seconds with a step between
    // them do not end the walk.
    m_StillSeconds = still ? m_StillSeconds + GetRuntime().GetClock().DeltaTime() : 0.f;
    return m_StillSeconds >= kStuckSeconds;
}

void CashierController::ChangeState(CashierState newState) {
    m_CurrentCashierState = newState;
    switch (newState) {
        case CashierState::MOVE_TO_COUNTER: SetForward(kWalkingForward); break;
        case CashierState::IDLE:
            SetForward(0);
            // Standing at the till for good: out of the crowd, so the navigation does no work for it.
            if (m_AIAgent) m_AIAgent->SetEnabled(false);
            break;
    }
}

void CashierController::Update() {
    switch (m_CurrentCashierState) {
        case CashierState::MOVE_TO_COUNTER:
            if (WalkEnded()) ChangeState(CashierState::IDLE);
            break;
        case CashierState::IDLE: break;
    }
}

void CashierController::OnDisable() { SetForward(0); }

void CashierController::SetForward(float value) {
    if (m_CashierAnimator) m_CashierAnimator->SetFloat("Forward", value);
}

}  // namespace Tarvo::Tech
