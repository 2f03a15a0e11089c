/*
 * Starts throwing the player's stack into the bin when the zone interaction begins and stops when
 * it ends, both finding the stack through the same lookup.
 */
#include "salon/DustbinZone.h"

#include "engine/base/Log.h"
#include "salon/PlayerController.h"
#include "salon/PlayerStackManager.h"

namespace Tarvo::Tech {

void DustbinZone::Start() { Stack(); }

// The lookup repeats while the reference is empty, so a player that appears after Start is still
// found.
PlayerStackManager* DustbinZone::Stack() {
    if (!m_PlayerStackManager)
        if (PlayerController* player = PlayerController::Instance()) m_PlayerStackManager = Engine::RefTo(player->PlayerStackManager());
    return m_PlayerStackManager.Get();
}

void DustbinZone::BeginZoneInteraction() {
    PlayerStackManager* stack = Stack();
    if (!stack) return;
    Engine::GameObject* model = m_ModelTransform ? m_ModelTransform.Get() : &GetGameObject();
    Engine::GameObject* inside = m_InsideLocation ? m_InsideLocation.Get() : &GetGameObject();
    stack->ThrowInDustbin(*model, *inside);
}

void DustbinZone::EndZoneInteraction() {
    if (PlayerStackManager* stack = Stack()) stack->StopThrowingInGarbage();
}

}  // namespace Tarvo::Tech
