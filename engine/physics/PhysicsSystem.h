#pragma once
#include <limits>
#include <optional>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

struct PhysicsSettings {
    float cellSize = 2.f;
    Vector3 gravity{0, -9.81f, 0};
};

// The runtime's physics: owns the PhysicsWorld of every active collider, moves the bodies and
// delivers trigger events. Add it before creating colliders: runtime.AddSystem<PhysicsSystem>().
//
// Trigger rule: two colliders report enter/stay/exit when at least one is a trigger (two
// triggers count), their layers collide, they belong to different objects (or bodies), and at
// least one is dynamic: it has a Rigidbody (kinematic or not), or it has moved since its first
// step. Two colliders that never move never report each other.
//
// Events are collected during the step and delivered after it, to every live component of both
// objects, so handlers may create, destroy or move objects. A collider that is disabled or
// destroyed while touching others sends them its exit at once (and gets theirs, unless its
// object is being destroyed); a change of layer or trigger flag ends contacts at the next step.
class PhysicsSystem final : public System {
public:
    explicit PhysicsSystem(PhysicsSettings settings = {});
    ~PhysicsSystem() override;

    void OnFixedStep(Runtime&, float fixedDt) override { Simulate(fixedDt); }

    // One step: bodies move, colliders follow their transforms, contacts are found, events go out.
    void Simulate(float dt);
    // Reads every collider's transform now; only moved ones are filed again.
    void SyncTransforms();
    // Queries read the transforms first unless turned off (then they see the last step).
    void SetAutoSyncTransforms(bool autoSync) { m_AutoSync = autoSync; }

    Vector3 Gravity() const { return m_Gravity; }
    void SetGravity(Vector3 gravity) { m_Gravity = gravity; }
    void IgnoreLayerCollision(int a, int b, bool ignore = true) { m_World.IgnoreLayerCollision(a, b, ignore); }
    bool GetIgnoreLayerCollision(int a, int b) const { return m_World.GetIgnoreLayerCollision(a, b); }

    // Layer masks have bit (1u << layer) set for every layer to consider.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kAllLayers, bool includeTriggers = false);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       uint32_t layerMask = kAllLayers, bool includeTriggers = false);
    std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius, uint32_t layerMask = kAllLayers,
                                             bool includeTriggers = false);

    const PhysicsWorld& World() const { return m_World; }
    Collider* Find(ColliderId id) const;
    size_t ColliderCount() const { return m_Colliders.size(); }
    size_t BodyCount() const { return m_Bodies.size(); }

private:
    friend class Collider;
    friend class Rigidbody;

    // A registered collider, with what the world last saw of it. The pointers stay good: a
    // collider leaves in OnDisable, which the engine runs before any destruction.
    struct Registered {
        Collider* collider;
        GameObject* object;
        ColliderId id;
        ColliderPose pose;
        int layer = 0;
        bool shapeChanged = false;
        uint32_t worldVersion = 0;  // of the owner's transform when `pose` was read
    };
    // One event to hand out. The list never outlives one delivery, and the engine frees the
    // memory of destroyed objects only at the end-of-frame flush, so plain pointers checked with
    // IsAlive() are safe here. `leaving` marks the exits of a collider that just left the world:
    // it may be mid-destruction, so it is passed to the other side as it is.
    struct Delivery {
        TriggerPhase phase;
        Collider* a;
        Collider* b;
        bool leaving = false;  // b left
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void ShapeChanged(Collider& collider);
    void TriggerChanged(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Drop(size_t slot);
    void Refile(Registered& r);
    void Deliver();
    void Dispatch(Delivery d);
    // To every live component of the object; false once either side is gone.
    bool Send(GameObject& object, TriggerPhase phase, Collider& other, bool otherMustLive);

    PhysicsWorld m_World;
    Vector3 m_Gravity;
    bool m_AutoSync = true;
    std::vector<Registered> m_Colliders;
    std::vector<uint32_t> m_SlotOf;  // world index -> slot in m_Colliders
    std::vector<Ref<Rigidbody>> m_Bodies;
    std::vector<Delivery> m_Pending;
    bool m_Delivering = false;
    uint64_t m_Unregistrations = 0;
};

}  // namespace Engine
