#pragma once
#include <bit>
#include <cstdint>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shape.h"

namespace Engine {

class ComponentRegistry;
class PhysicsSystem;
class Rigidbody;

// Where a collider's object stands in the world.
struct ColliderPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;

    static ColliderPose Of(const Transform& t) {
        if (!t.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};  // most: no walk up
        return {t.Position(), t.Rotation(), t.LossyScale()};
    }
    // Bitwise, so that a NaN pose does not count as a move every step.
    bool Same(const ColliderPose& o) const {
        return Same(position, o.position) && Same(rotation, o.rotation) && Same(scale, o.scale);
    }

private:
    static bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
    static bool Same(Vector3 a, Vector3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
    static bool Same(Quaternion a, Quaternion b) {
        return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
    }
};

// A collision volume on a scene object, placed by the object's transform. Its layer is the
// object's layer. It counts in physics while active and enabled: it registers with the
// runtime's PhysicsSystem in OnEnable and leaves in OnDisable.
class Collider : public Component {
public:
    bool IsTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool isTrigger);
    // Offset of the volume's centre, in the object's local space.
    Vector3 Center() const { return m_Center; }
    void SetCenter(Vector3 center);

    // The volume where the transform is now.
    Shape WorldShape() const;
    Bounds WorldBounds() const { return WorldShape().GetBounds(); }
    // The body that moves this collider: on this object or a parent.
    Rigidbody* AttachedRigidbody() const;
    bool IsRegistered() const { return m_Id.Valid(); }
    ColliderId Id() const { return m_Id; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The volume for a pose, with the lossy scale of the object.
    virtual Shape ComputeShape(const ColliderPose& pose) const = 0;
    // Where the centre offset lands for a pose.
    Vector3 WorldCenter(const ColliderPose& pose) const;
    // Size setters call this: the system files the new volume at its next step.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    friend void RegisterPhysicsComponents(ComponentRegistry& registry);

    bool m_IsTrigger = false;
    Vector3 m_Center;

    ColliderId m_Id;
    PhysicsSystem* m_System = nullptr;  // while registered
};

}  // namespace Engine
