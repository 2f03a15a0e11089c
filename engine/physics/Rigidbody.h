#pragma once
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class Collider;
class ComponentRegistry;
class PhysicsSystem;

// A body moved by the physics step: gravity, forces, impulses and drag, resting on a floor
// plane (y = floor height) with a little bounce and friction, so loose pieces fall and settle.
// No body-to-body collisions. A kinematic body is moved by its transform only; it makes its
// colliders dynamic so that they report trigger contacts.
class Rigidbody : public Component {
public:
    bool IsKinematic() const { return m_IsKinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool useGravity);
    float Mass() const { return m_Mass; }
    void SetMass(float mass) { m_Mass = mass; }
    float Drag() const { return m_Drag; }
    void SetDrag(float drag) { m_Drag = drag; }
    float FloorHeight() const { return m_FloorHeight; }
    void SetFloorHeight(float y);
    // Share of the vertical speed kept when bouncing off the floor, 0..1.
    float Bounciness() const { return m_Bounciness; }
    void SetBounciness(float b) { m_Bounciness = b; }
    // Sliding friction coefficient on the floor.
    float Friction() const { return m_Friction; }
    void SetFriction(float f) { m_Friction = f; }

    Vector3 Velocity() const { return m_Velocity; }
    void SetVelocity(Vector3 v);
    // A force in newtons acting over the next fixed step.
    void AddForce(Vector3 force);
    // An instant change of momentum: the velocity changes by impulse / mass.
    void AddImpulse(Vector3 impulse);

    // At rest on the floor: the step leaves it alone until something moves or pushes it.
    bool IsSleeping() const { return m_Sleeping; }
    void WakeUp() { m_Sleeping = false; }
    bool IsGrounded() const { return m_Grounded; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Collider;
    friend void RegisterPhysicsComponents(ComponentRegistry& registry);

    void Integrate(float dt, Vector3 gravity);
    // Lowest point of the body's colliders below its position (zero without colliders).
    float BottomOffset();
    float InverseMass() const;

    bool m_IsKinematic = false;
    bool m_UseGravity = true;
    float m_Mass = 1.f;
    float m_Drag = 0.f;
    float m_FloorHeight = 0.f;
    float m_Bounciness = 0.3f;
    float m_Friction = 0.6f;

    Vector3 m_Velocity;
    Vector3 m_Force;
    Vector3 m_SleepPosition;
    bool m_Sleeping = false;
    bool m_Grounded = false;
    bool m_Registered = false;
    bool m_CollidersDirty = true;
    std::vector<Ref<Collider>> m_Colliders;
};

}  // namespace Engine
