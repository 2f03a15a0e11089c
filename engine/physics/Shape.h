#pragma once
#include <cstdint>
#include <optional>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"

namespace Engine {

// An axis-aligned box in world space; touching boxes overlap.
struct Bounds {
    Vector3 min;
    Vector3 max;

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
    bool Overlaps(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

enum class ShapeType : uint8_t { Box, Sphere };

// A collision volume in world space: an oriented box or a sphere. Boxes keep their axes so that
// the overlap tests do not rotate vectors again and again.
struct Shape {
    ShapeType type = ShapeType::Sphere;
    Vector3 center;
    float radius = 0;          // spheres
    Vector3 halfExtents;       // boxes, along their own axes
    Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};

    static Shape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);
    static Shape Sphere(Vector3 center, float radius);
    Bounds GetBounds() const;
};

struct RayShapeHit {
    float distance = 0;
    Vector3 normal;
};

// Closed volumes: shapes that only touch overlap.
bool ShapesOverlap(const Shape& a, const Shape& b);
bool ShapeOverlapsSphere(const Shape& s, Vector3 center, float radius);
// `direction` is unit length. A ray that starts inside a shape does not hit it.
std::optional<RayShapeHit> RaycastShape(const Shape& s, Vector3 origin, Vector3 direction, float maxDistance);

}  // namespace Engine
