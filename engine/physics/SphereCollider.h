#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A sphere; its radius grows with the largest axis of the object's lossy scale.
class SphereCollider : public Collider {
public:
    float Radius() const { return m_Radius; }
    void SetRadius(float radius) {
        m_Radius = radius;
        ShapeChanged();
    }

protected:
    Shape ComputeShape(const ColliderPose& pose) const override;

private:
    friend void RegisterPhysicsComponents(ComponentRegistry& registry);
    float m_Radius = 0.5f;
};

}  // namespace Engine
