#pragma once
#include "engine/base/Vector2.h"

namespace Engine {

// An axis-aligned rectangle in screen pixels (origin bottom-left, y up) or canvas units.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr UIRect() = default;
    constexpr UIRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr UIRect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges are inside, so neighbouring rects both claim a point on their shared edge.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    // 0..1 across the rect (outside the rect gives values beyond that range).
    constexpr Vector2 Normalized(Vector2 p) const {
        return {width != 0 ? (p.x - x) / width : 0.f, height != 0 ? (p.y - y) / height : 0.f};
    }
    constexpr Vector2 PointAt(Vector2 normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }
    constexpr bool operator==(const UIRect&) const = default;
};

}  // namespace Engine
