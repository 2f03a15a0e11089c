#pragma once
#include <cstdint>

#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
class NavMeshAgent;
}  // namespace Engine

namespace Tarvo::Tech {

// The hired cashier: walks to its place behind the counter and stays; its presence keeps the
// queue paying.
class CashierController : public Engine::Component {
public:
    enum class CashierState : int32_t { IDLE = 0, MOVE_TO_COUNTER = 1 };
    static constexpr float kWalkingForward = 0.65f;
    // A walk that has not moved for this long (pushed off its end by a neighbour) counts as done.
    static constexpr float kStuckSeconds = 1.0f;

    Engine::Ref<Engine::NavMeshAgent> m_AIAgent;
    Engine::Ref<Engine::Animator> m_CashierAnimator;

    void SetDestination(Engine::Vector3 position);
    // Runs the entry actions even for the current state.
    void ChangeState(CashierState newState);
    CashierState CurrentState() const { return m_CurrentCashierState; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

protected:
    CashierState m_CurrentCashierState = CashierState::IDLE;

private:
    void SetForward(float value);
    bool WalkEnded();

    float m_StillSeconds = 0;
};

}  // namespace Tarvo::Tech
