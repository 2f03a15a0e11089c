/*
 * Sizes a sphere by absolute scale: radius 0.5 under scale (1, -3, 2) becomes 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Shape SphereCollider::ComputeShape(const ColliderPose& pose) const {
    const Vector3 s = pose.scale;
    float largest = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return Shape::Sphere(WorldCenter(pose), m_Radius * largest);
}

}  // namespace Engine
