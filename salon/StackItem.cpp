/*
 * Finds a collider on the object or its children when none is set, and measures the item's height
 * from that collider's world bounds.
 */
#include "salon/StackItem.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Tarvo::Tech {

void StackItem::Awake() {
    if (!ItemCollider) ItemCollider = Engine::RefTo(GetGameObject().GetComponentInChildren<Engine::Collider>(true));
}

float StackItem::Height() const {
    const Engine::Collider* collider = ItemCollider.Get();
    return collider ? collider->WorldBounds().Size().y : 0.f;
}

}  // namespace Tarvo::Tech
