/*
 * Maps scene field names to setters or members of the physics components. The collider setters
 * store the value and tell the physics system when the collider is registered. Otherwise the value
 * waits until registration reads it.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

// Collider fields go through their setters, so that a value written into a live collider reaches the world.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
    // SetCenter and SetSize only flag the shape, so writing both costs one refile at the next
    // sync.
    registry.Register<BoxCollider>("BoxCollider")
        .Property<bool>("m_IsTrigger", [](BoxCollider& c, bool t) { c.SetTrigger(t); })
        .Property<Vector3>("m_Center", [](BoxCollider& c, Vector3 v) { c.SetCenter(v); })
        .Property<Vector3>("m_Size", [](BoxCollider& c, Vector3 v) { c.SetSize(v); });
    registry.Register<SphereCollider>("SphereCollider")
        .Property<bool>("m_IsTrigger", [](SphereCollider& c, bool t) { c.SetTrigger(t); })
        .Property<Vector3>("m_Center", [](SphereCollider& c, Vector3 v) { c.SetCenter(v); })
        .Property<float>("m_Radius", [](SphereCollider& c, float r) { c.SetRadius(r); });
    // Bound straight to the members. m_Registered and m_CollidersDirty are left out because
    // PhysicsSystem sets them itself.
    registry.Register<Rigidbody>("Rigidbody")
        .Field("m_IsKinematic", &Rigidbody::m_IsKinematic)
        .Field("m_UseGravity", &Rigidbody::m_UseGravity)
        .Field("m_Mass", &Rigidbody::m_Mass)
        .Field("m_Drag", &Rigidbody::m_Drag)
        .Field("m_FloorHeight", &Rigidbody::m_FloorHeight)
        .Field("m_Bounciness", &Rigidbody::m_Bounciness)
        .Field("m_Friction", &Rigidbody::m_Friction);
}

}  // namespace Engine
