/*
 * Computes a collider's world volume and passes changes on to the physics system. m_System is the
 * link and is null until PhysicsSystem registers the collider. Setters called before that only
 * store their value, which registration then reads.
 */
#include "engine/physics/Collider.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Shape Collider::WorldShape() const { return ComputeShape(ColliderPose::Of(GetTransform())); }

Vector3 Collider::WorldCenter(const ColliderPose& pose) const {
    if (m_Center == Vector3::Zero()) return pose.position;
    // Scaling comes before rotation, so that the scale acts along the object's own axes.
    return pose.position + pose.rotation * Vector3::Scale(pose.scale, m_Center);
}

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponentInParent<Rigidbody>(); }

void Collider::SetTrigger(bool isTrigger) {
    m_IsTrigger = isTrigger;
    if (m_System) m_System->TriggerChanged(*this);
}

void Collider::SetCenter(Vector3 center) {
    m_Center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (m_System) m_System->ShapeChanged(*this);
}

void Collider::OnEnable() {
    if (auto* physics = GetRuntime().GetSystem<PhysicsSystem>()) {
        physics->Register(*this);
        return;
    }
    Log::Warning("collider on '{}': the runtime has no PhysicsSystem, so physics leaves it out",
                 GetGameObject().Name());
}

void Collider::OnDisable() {
    // Null when no PhysicsSystem took the collider in OnEnable.
    if (m_System) m_System->Unregister(*this);
}

}  // namespace Engine
