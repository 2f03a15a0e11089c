/*
 * Builds the world box, halving the scaled size: 2 times 3 gives 3.
 */
#include "engine/physics/BoxCollider.h"

namespace Engine {

Shape BoxCollider::ComputeShape(const ColliderPose& pose) const {
    return Shape::Box(WorldCenter(pose), pose.rotation, Vector3::Scale(pose.scale, m_Size) * 0.5f);
}

}  // namespace Engine
