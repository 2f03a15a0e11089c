#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A box turned with the object's world rotation and stretched by its lossy scale.
class BoxCollider : public Collider {
public:
    Vector3 Size() const { return m_Size; }
    void SetSize(Vector3 size) {
        m_Size = size;
        ShapeChanged();
    }

protected:
    Shape ComputeShape(const ColliderPose& pose) const override;

private:
    friend void RegisterPhysicsComponents(ComponentRegistry& registry);
    Vector3 m_Size = Vector3::One();
};

}  // namespace Engine
