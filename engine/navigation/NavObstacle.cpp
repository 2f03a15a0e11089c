/*
 * Turns the obstacle's local box into eight world-space corners, so the object's transform carries
 * over to the hole cut in the floor.
 */
#include "engine/navigation/NavObstacle.h"

#include "engine/core/Transform.h"

namespace Engine {

std::array<Vector3, 8> NavObstacle::WorldCorners() const {
    const Transform& t = GetTransform();
    const Vector3 h = m_Size * 0.5f;
    std::array<Vector3, 8> corners;
    size_t i = 0;
    for (float x : {-h.x, h.x})
        for (float y : {-h.y, h.y})
            for (float z : {-h.z, h.z}) corners[i++] = t.TransformPoint(m_Center + Vector3{x, y, z});
    return corners;
}

}  // namespace Engine
