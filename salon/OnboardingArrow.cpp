/*
 * Moves the arrow to the player's body on each late update and turns it by a limited angle toward
 * the step that the manager exposes.
 */
#include "salon/OnboardingArrow.h"

#include "engine/base/Quaternion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "salon/OnboardingManager.h"
#include "salon/RotateToward.h"

namespace Tarvo::Tech {

void OnboardingArrow::Start() {
    if (!m_OnboardingManager) m_OnboardingManager = Engine::RefTo(OnboardingManager::Instance());
}

void OnboardingArrow::LateUpdate() {
    const OnboardingManager* manager = m_OnboardingManager.Get();
    if (!manager || !manager->CanPoint()) return;
    const Engine::GameObject* target = manager->ArrowTarget();
    const Engine::GameObject* body = manager->PlayerBody();
    if (!target || !body) return;
    Engine::Transform& arrow = GetTransform();
    const Engine::Vector3 from = body->GetTransform().Position();
    arrow.SetPosition(from);
    Engine::Vector3 toward = target->GetTransform().Position() - from;
    // Flattened so the arrow turns only about the vertical axis; right above or below the target
    // no direction is left, and the old rotation stays.
    toward.y = 0;
    if (toward.SqrMagnitude() <= 1e-8f) return;
    const float dt = GetRuntime().GetClock().DeltaTime();
    // At 500 degrees per second, a 0.02 s frame allows 10 degrees.
    arrow.SetRotation(RotateToward(arrow.Rotation(), Engine::Quaternion::LookRotation(toward), m_TurnSpeed * dt));
}

}  // namespace Tarvo::Tech
