/*
 * Steps a body with semi-implicit Euler: gravity, gathered force and drag change the velocity, the
 * new velocity moves the position, and the floor plane then corrects both. Forces add up in
 * m_Force between steps and are cleared by the next one, while an impulse alters the velocity at
 * once. The setters and pushes defined here clear the sleeping flag, so the next Integrate works
 * on the body again.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace Engine {

namespace {
constexpr float kMinMass = 1e-4f;
constexpr float kRestBounceSpeed = 0.5f;  // slower bounces than this settle at once
constexpr float kSleepSpeed = 0.05f;
}  // namespace

void Rigidbody::SetKinematic(bool kinematic) {
    m_IsKinematic = kinematic;
    m_Sleeping = false;
}

void Rigidbody::SetUseGravity(bool useGravity) {
    m_UseGravity = useGravity;
    m_Sleeping = false;
}

void Rigidbody::SetFloorHeight(float y) {
    m_FloorHeight = y;
    m_Sleeping = false;
}

void Rigidbody::SetVelocity(Vector3 v) {
    m_Velocity = v;
    m_Sleeping = false;
}

void Rigidbody::AddForce(Vector3 force) {
    m_Force += force;
    m_Sleeping = false;
}

void Rigidbody::AddImpulse(Vector3 impulse) {
    m_Velocity += impulse * InverseMass();
    m_Sleeping = false;
}

// The lower bound keeps a zero or negative mass from dividing by zero or reversing forces; the
// result is at most about 10000.
float Rigidbody::InverseMass() const { return 1.f / std::max(m_Mass, kMinMass); }

void Rigidbody::OnEnable() {
    if (auto* physics = GetRuntime().GetSystem<PhysicsSystem>()) physics->Register(*this);
}

void Rigidbody::OnDisable() {
    if (!m_Registered) return;
    if (auto* physics = GetRuntime().GetSystem<PhysicsSystem>()) physics->Unregister(*this);
}

float Rigidbody::BottomOffset() {
    // The collider list is cached and gathered again only after the dirty flag has been set.
    // Colliders in the subtree that are attached to another body are left out.
    if (m_CollidersDirty) {
        m_CollidersDirty = false;
        std::vector<Collider*> found;
        GetGameObject().GetComponentsInChildren<Collider>(found);
        m_Colliders.clear();
        for (Collider* c : found)
            if (c->IsRegistered() && c->AttachedRigidbody() == this) m_Colliders.emplace_back(c);
    }
    const float y = GetTransform().Position().y;
    bool any = false;
    float lowest = 0;
    for (const Ref<Collider>& ref : m_Colliders) {
        Collider* c = ref.Get();
        if (!c || !c->IsRegistered()) continue;
        // Measured relative to the current position, so the offset still fits the new position,
        // which differs only by a shift. A box of half height 0.5 centred on the body gives -0.5.
        float bottom = c->WorldBounds().min.y - y;
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    return lowest;
}

void Rigidbody::Integrate(float dt, Vector3 gravity) {
    if (m_IsKinematic) {
        m_Force = {};
        return;
    }
    Transform& transform = GetTransform();
    Vector3 position = transform.Position();
    if (m_Sleeping) {
        if (position == m_SleepPosition) return;
        m_Sleeping = false;  // moved by someone else: fall from there
    }
    Vector3 v = m_Velocity;
    if (m_UseGravity) v += gravity * dt;
    v += m_Force * (InverseMass() * dt);
    m_Force = {};
    // Dividing rather than subtracting keeps the direction however large the step: drag 2 with dt
    // 0.5 halves the velocity.
    if (m_Drag > 0) v *= 1.f / (1.f + m_Drag * dt);
    position += v * dt;

    m_Grounded = false;
    const float offset = BottomOffset();
    if (position.y + offset <= m_FloorHeight) {
        position.y = m_FloorHeight - offset;
        if (v.y < 0) {
            // With bounciness 0.3, landing at speed 3 rebounds at 0.9, but landing at 1 gives 0.3,
            // under the rest limit, and stops.
            v.y = -v.y * std::clamp(m_Bounciness, 0.f, 1.f);
            if (v.y < kRestBounceSpeed) v.y = 0;
        }
        if (v.y <= 0) {
            v.y = 0;
            m_Grounded = true;
            float speed = std::sqrt(v.x * v.x + v.z * v.z);
            // Friction 0.6 with gravity 10 and dt 0.02 takes 0.12 off the speed. Stopping at zero
            // keeps friction from pushing the body backwards.
            float slowed = std::max(0.f, speed - std::max(m_Friction, 0.f) * gravity.Magnitude() * dt);
            float keep = speed > 0 ? slowed / speed : 0.f;
            v.x *= keep;
            v.z *= keep;
        }
    }
    transform.SetPosition(position);
    m_Velocity = v;
    if (m_Grounded && v.SqrMagnitude() < kSleepSpeed * kSleepSpeed) {
        m_Velocity = {};
        m_Sleeping = true;
        // Read back from the transform because the next step compares it with what Position()
        // returns.
        m_SleepPosition = transform.Position();
    }
}

}  // namespace Engine
