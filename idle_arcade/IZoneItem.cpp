/*
 * Takes a hidden zone off the floor by switching off both its collider object and the item's own
 * object.
 */
#include "idle_arcade/IZoneItem.h"

#include "idle_arcade/ZoneCollider.h"

namespace Tarvo::Tech::IdleArcade {

void IZoneItem::OnHidden() {
    SetZoneColliderActive(false);
    SetObjectActive(&GetGameObject(), false);
}

void IZoneItem::SetZoneColliderActive(bool active) {
    if (m_ZoneCollider) SetObjectActive(&m_ZoneCollider->GetGameObject(), active);
}

}  // namespace Tarvo::Tech::IdleArcade
