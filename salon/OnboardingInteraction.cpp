/*
 * Turns the player's entry into a step's trigger into a completion call on the manager, at once or
 * delayed.
 */
#include "salon/OnboardingInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "salon/OnboardingManager.h"

namespace Tarvo::Tech {

void OnboardingInteraction::Awake() {
    if (!m_ThisCollider) m_ThisCollider = Engine::RefTo(GetGameObject().GetComponent<Engine::Collider>());
}

void OnboardingInteraction::OnTriggerEnter(Engine::Collider& other) {
    if (other.GetGameObject().Tag() != "Player") return;
    OnboardingManager* manager = OnboardingManager::Instance();
    // Only the step the arrow points at counts.
    if (!manager || manager->ArrowTarget() != &GetGameObject()) return;
    // Switched off before the manager is told: a step that loops to itself is shown again inside
    // InteractionComplete, which switches the collider back on, and the reverse order would leave
    // it off.
    if (Engine::Collider* own = m_ThisCollider.Get()) own->SetEnabled(false);
    switch (m_InteractionType) {
        case OnboardingInteractionType::CONTINUE: manager->InteractionComplete(true); break;
        case OnboardingInteractionType::CONTINUE_DELAYED: manager->InteractionCompleteAfter(true, m_WaitTime > 0 ? m_WaitTime : kContinueDelay); break;
        case OnboardingInteractionType::STOP: manager->InteractionComplete(false); break;
    }
}

}  // namespace Tarvo::Tech
