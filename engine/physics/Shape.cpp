/*
 * Builds world-space boxes and spheres and answers overlap and ray queries on them. The public
 * functions look at the shape types and pass the work to one routine per pairing, with sphere
 * tests working on squared distances and box tests on projections onto the box axes. Those
 * projections count on unit, mutually perpendicular axes, which Shape::Box gets by rotating the
 * basis vectors with a unit quaternion.
 */
#include "engine/physics/Shape.h"

#include <cmath>
#include <limits>

namespace Engine {

namespace {

constexpr float kParallel = 1e-6f;

float Component(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Squared distance from a point to a box (zero inside).
float SqrDistanceToBox(const Shape& box, Vector3 p) {
    // In the box's own axes each coordinate adds only what sticks out past its half extent. With
    // half extents of 1, the local point (3, 0, 2) gives 4 + 0 + 1 = 5.
    const Vector3 d = p - box.center;
    auto excess = [](float local, float half) {
        float e = std::fabs(local) - half;
        return e > 0 ? e * e : 0.f;
    };
    return excess(Vector3::Dot(d, box.axes[0]), box.halfExtents.x) +
           excess(Vector3::Dot(d, box.axes[1]), box.halfExtents.y) +
           excess(Vector3::Dot(d, box.axes[2]), box.halfExtents.z);
}

// Separating-axis test over the 15 candidate axes of two oriented boxes.
bool BoxesOverlap(const Shape& a, const Shape& b) {
    float r[3][3];
    float absR[3][3];
    const float ha[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float hb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // r holds B's axes expressed in A's frame, so the later tests need only these numbers
            // and t, the centre offset in the same frame.
            r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallel;  // keeps edge-edge axes sane when edges are parallel
        }
    Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]), Vector3::Dot(d, a.axes[2])};
    // Face axes of A: the boxes are apart if the centre distance exceeds A's half extent plus B's
    // projected reach. Two aligned cubes of half extent 0.5 with centres 1.2 apart separate here,
    // as 1.2 is more than about 1.
    for (int i = 0; i < 3; ++i) {
        float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    // Face axes of B, with the centre offset turned into B's frame through r.
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + hb[j]) return false;
    }
    // Cross products of one edge from each box. They catch skewed boxes whose edges pass each
    // other while every face axis still shows an overlap. The edge used in the product has no
    // extent along it, so two terms per box remain.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}

// Slab method: each axis narrows the interval in which the ray is inside the box, and the axis
// with the latest entry supplies the normal. For half extents of 1 and a ray from x = -5 along +x,
// the x slab gives 4 to 6, so the hit is at 4 with normal -x.
std::optional<RayShapeHit> RaycastBox(const Shape& box, Vector3 origin, Vector3 dir, float maxDistance) {
    Vector3 m = origin - box.center;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    Vector3 normal;
    for (int i = 0; i < 3; ++i) {
        float o = Vector3::Dot(m, box.axes[i]);
        float d = Vector3::Dot(dir, box.axes[i]);
        float h = Component(box.halfExtents, i);
        // A ray parallel to this slab either misses for good or is not limited by it; skipping the
        // division avoids huge or undefined values.
        if (std::fabs(d) < kParallel) {
            if (std::fabs(o) > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - o) / d;
        float t2 = (h - o) / d;
        float side = -1;  // entering through the face on the negative side of the axis
        if (t1 > t2) {
            std::swap(t1, t2);
            side = 1;
        }
        if (t1 > enter) {
            enter = t1;
            normal = box.axes[i] * side;
        }
        if (t2 < exit) exit = t2;
        if (enter > exit) return std::nullopt;
    }
    // A negative entry means the origin is inside the box or the box lies behind it. Starting
    // exactly on an entry face gives zero and counts as a hit.
    if (enter < 0 || enter > maxDistance) return std::nullopt;
    return RayShapeHit{enter, normal};
}

std::optional<RayShapeHit> RaycastSphere(const Shape& s, Vector3 origin, Vector3 dir, float maxDistance) {
    Vector3 m = origin - s.center;
    float b = Vector3::Dot(m, dir);
    float c = m.SqrMagnitude() - s.radius * s.radius;
    if (c < 0) return std::nullopt;  // starts inside
    if (b > 0) return std::nullopt;  // points away
    // Solves t*t + 2*b*t + c = 0, which relies on dir being unit length. From 5 units away, aimed
    // at the centre of a sphere of radius 1, b = -5 and c = 24, so disc = 1 and t = 4.
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t < 0) t = 0;
    if (t > maxDistance) return std::nullopt;
    Vector3 normal = (origin + dir * t - s.center).Normalized();
    return RayShapeHit{t, normal};
}

}  // namespace

Shape Shape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    Shape s;
    s.type = ShapeType::Box;
    s.center = center;
    // Negative sizes, as from a mirrored scale, would turn the overlap and bounds tests inside
    // out.
    s.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    s.axes[0] = rotation * Vector3::Right();
    s.axes[1] = rotation * Vector3::Up();
    s.axes[2] = rotation * Vector3::Forward();
    return s;
}

Shape Shape::Sphere(Vector3 center, float radius) {
    Shape s;
    s.type = ShapeType::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

Bounds Shape::GetBounds() const {
    if (type == ShapeType::Sphere) {
        Vector3 r{radius, radius, radius};
        return {center - r, center + r};
    }
    Vector3 e;
    for (int i = 0; i < 3; ++i) {
        float h = Component(halfExtents, i);
        // Each box axis adds its absolute share to every world axis. A square of half extent 1
        // turned by 45 degrees reaches about 1.414 along both axes of its plane.
        e += Vector3{std::fabs(axes[i].x), std::fabs(axes[i].y), std::fabs(axes[i].z)} * h;
    }
    return {center - e, center + e};
}

bool ShapeOverlapsSphere(const Shape& s, Vector3 center, float radius) {
    if (s.type == ShapeType::Sphere) {
        float r = s.radius + radius;
        return (s.center - center).SqrMagnitude() <= r * r;
    }
    return SqrDistanceToBox(s, center) <= radius * radius;
}

bool ShapesOverlap(const Shape& a, const Shape& b) {
    // Overlap is symmetric, so the shapes can be swapped freely; this first case also takes sphere
    // against sphere.
    if (b.type == ShapeType::Sphere) return ShapeOverlapsSphere(a, b.center, b.radius);
    if (a.type == ShapeType::Sphere) return ShapeOverlapsSphere(b, a.center, a.radius);
    return BoxesOverlap(a, b);
}

std::optional<RayShapeHit> RaycastShape(const Shape& s, Vector3 origin, Vector3 direction, float maxDistance) {
    return s.type == ShapeType::Box ? RaycastBox(s, origin, direction, maxDistance)
                                    : RaycastSphere(s, origin, direction, maxDistance);
}

}  // namespace Engine
