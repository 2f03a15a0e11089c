/*
 * Places half the size on either side of the object's origin and sends the four corners through
 * its transform.
 */
#include "engine/navigation/NavFloor.h"

#include "engine/core/Transform.h"

namespace Engine {

std::array<Vector3, 4> NavFloor::WorldCorners() const {
    const Transform& t = GetTransform();
    const float x = m_Size.x * 0.5f, z = m_Size.z * 0.5f;
    return {t.TransformPoint({-x, 0, -z}), t.TransformPoint({x, 0, -z}), t.TransformPoint({x, 0, z}),
            t.TransformPoint({-x, 0, z})};
}

}  // namespace Engine
