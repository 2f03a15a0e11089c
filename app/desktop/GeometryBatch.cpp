/*
 * Turns rects, rounded rects, ellipses and partly filled images into one flat list of coloured
 * triangles, three vertices each, in window pixels with y down. The shape methods build on
 * Triangle, often through Fan or Quad, and the list reaches a raster only in Flush, which draws
 * the triangles in the order they were added and then empties the list. Code that draws on the
 * raster directly must flush first, as FillRoundedRect does, or the batched shapes land on top of
 * it.
 */
#include "app/desktop/GeometryBatch.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Salon::Desktop {

using Engine::Vector2;

namespace {

constexpr float kPi = 3.14159265f;

// Where a ray from `c` (0..1 across the rect, y up) at `degrees` leaves the unit square or circle.
Vector2 Boundary(Vector2 c, float degrees, bool disc) {
    const float a = degrees * kPi / 180.f;
    const Vector2 d{std::cos(a), std::sin(a)};
    // A disc's points lie on the circle round the middle of the rect, whatever `c` is.
    if (disc) return {0.5f + d.x * 0.5f, 0.5f + d.y * 0.5f};
    // The nearest side the ray heads for wins: from (0, 0) at 45 degrees both sides give t =
    // 1.414, which lands on (1, 1). Components within 1e-6 of zero are skipped because rounding
    // can leave a tiny negative sine at 180 degrees; from a hub with y = 0 that would give t = 0
    // and pull the point back onto the hub.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return {c.x + d.x * t, c.y + d.y * t};
}

// A radial fill's hub in 0..1 coordinates (y up), the lowest angle it covers and the degrees it
// opens counter-clockwise from there.
struct Sweep {
    Vector2 centre;
    float low, range;
};

Sweep SweepOf(Engine::FillMethod method, int origin) {
    origin = std::clamp(origin, 0, 3);
    switch (method) {
        case Engine::FillMethod::Radial90: {
            // The corners run bottom-left, top-left, top-right, bottom-right, and each low angle
            // opens its 90 degrees into the rect: the top-left corner covers -90 to 0. Both tables
            // must keep the same order.
            static constexpr std::array<Vector2, 4> corners{Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}};
            static constexpr std::array<float, 4> lows{0, -90, 180, 90};
            return {corners[static_cast<size_t>(origin)], lows[static_cast<size_t>(origin)], 90};
        }
        case Engine::FillMethod::Radial180: {
            static constexpr std::array<Vector2, 4> edges{Vector2{0.5f, 0}, Vector2{0, 0.5f}, Vector2{0.5f, 1}, Vector2{1, 0.5f}};
            static constexpr std::array<float, 4> lows{0, -90, 180, 90};
            return {edges[static_cast<size_t>(origin)], lows[static_cast<size_t>(origin)], 180};
        }
        default: {
            // A full turn starts at the bottom, right, top or left, for origins 0 to 3.
            static constexpr std::array<float, 4> starts{-90, 0, 90, 180};
            return {{0.5f, 0.5f}, starts[static_cast<size_t>(origin)], 360};
        }
    }
}

}  // namespace

uint32_t ToArgb(SDL_Color c) { return Raster::Pack(c.r, c.g, c.b, c.a); }

void GeometryBatch::Triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color color) {
    m_Vertices.push_back({{a.x, a.y}, color, {0, 0}});
    m_Vertices.push_back({{b.x, b.y}, color, {0, 0}});
    m_Vertices.push_back({{c.x, c.y}, color, {0, 0}});
}

// The corners must follow the outline, since the quad is split along a-c. Both halves use the same
// two end points there, so the raster finds the same x on the shared edge and a translucent quad
// shows no seam.
void GeometryBatch::Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, SDL_Color color) {
    Triangle(a, b, c, color);
    Triangle(a, c, d, color);
}

void GeometryBatch::Rect(float x, float y, float w, float h, SDL_Color color) {
    Quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, color);
}

void GeometryBatch::Fan(const Vector2* points, size_t count, SDL_Color color) {
    // Gives count - 2 triangles. Testing i + 1 < count, not i < count - 1, keeps an empty list
    // from wrapping the unsigned count.
    for (size_t i = 1; i + 1 < count; ++i) Triangle(points[0], points[i], points[i + 1], color);
}

void GeometryBatch::Ellipse(Vector2 centre, float rx, float ry, SDL_Color color, int segments) {
    Vector2 prev{centre.x + rx, centre.y};
    for (int i = 1; i <= segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        Vector2 p{centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)};
        Triangle(centre, prev, p, color);
        prev = p;
    }
}

void GeometryBatch::RoundedRect(float x, float y, float w, float h, float radius, SDL_Color color) {
    // A radius over half a side would make the corner arcs cross; at exactly half the height the
    // shape becomes a pill.
    radius = std::min({radius, w * 0.5f, h * 0.5f});
    if (radius < 1.5f) return Rect(x, y, w, h, color);
    std::array<Vector2, 4 * 5> points;
    const std::array<Vector2, 4> centres{Vector2{x + w - radius, y + radius}, Vector2{x + w - radius, y + h - radius},
                                         Vector2{x + radius, y + h - radius}, Vector2{x + radius, y + radius}};
    size_t n = 0;
    for (size_t corner = 0; corner < 4; ++corner) {
        for (int step = 0; step < 5; ++step) {
            // With y down, -90 degrees points up, so corner 0 (top right) runs from -90 to 0 and
            // the outline goes on clockwise on screen. The order of `centres` has to match these
            // start angles.
            const float a = (-90.f + 90.f * static_cast<float>(corner) + 22.5f * static_cast<float>(step)) * kPi / 180.f;
            points[n++] = {centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)};
        }
    }
    Fan(points.data(), n, color);
}

void GeometryBatch::FillRoundedRect(Raster& raster, float x, float y, float w, float h, float radius, SDL_Color color) {
    // What is already batched must be drawn before the body, which goes straight to the raster.
    Flush(raster);
    radius = std::floor(std::min({radius, w * 0.5f, h * 0.5f}));
    const uint32_t argb = ToArgb(color);
    if (radius < 1) return raster.Rect(x, y, w, h, argb);
    // A full-height middle and two shorter side strips that do not overlap, so a translucent
    // colour is blended once: 100 x 40 with radius 12 gives a middle 76 wide and strips 12 x 16.
    raster.Rect(x + radius, y, w - 2 * radius, h, argb);
    raster.Rect(x, y + radius, radius, h - 2 * radius, argb);
    raster.Rect(x + w - radius, y + radius, radius, h - 2 * radius, argb);
    const std::array<Vector2, 4> centres{Vector2{x + w - radius, y + radius}, Vector2{x + w - radius, y + h - radius},
                                         Vector2{x + radius, y + h - radius}, Vector2{x + radius, y + radius}};
    for (size_t corner = 0; corner < 4; ++corner) {
        std::array<Vector2, 7> pts;
        pts[0] = centres[corner];
        for (int step = 0; step <= 5; ++step) {
            const float a = (90.f * static_cast<float>(corner) - 90.f + 18.f * static_cast<float>(step)) * kPi / 180.f;
            pts[static_cast<size_t>(step) + 1] = {centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)};
        }
        Fan(pts.data(), pts.size(), color);
    }
    Flush(raster);
}

void GeometryBatch::FilledRect(float x, float y, float w, float h, Engine::FillMethod method, int origin,
                               bool clockwise, float amount, bool disc, SDL_Color color) {
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0) return;
    // Points are worked out y-up across the rect, then flipped into window pixels.
    auto toScreen = [&](Vector2 n) { return Vector2{x + n.x * w, y + (1 - n.y) * h}; };
    if (method == Engine::FillMethod::Horizontal || method == Engine::FillMethod::Vertical) {
        const bool horizontal = method == Engine::FillMethod::Horizontal;
        // Origin 1 fills from the right or the top, other origins from the left or the bottom. A
        // vertical fill of 0.25 with origin 0 on a rect 40 high spans 0 to 0.25, which toScreen
        // turns into y + 30 to y + 40.
        const float lo = origin == 1 ? 1 - amount : 0, hi = origin == 1 ? 1 : amount;
        Vector2 a = horizontal ? Vector2{lo, 0} : Vector2{0, lo};
        Vector2 b = horizontal ? Vector2{hi, 1} : Vector2{1, hi};
        if (disc) {
            // A disc filled like a level: clip the inscribed circle to the band.
            std::array<Vector2, 34> pts;
            size_t n = 0;
            for (int i = 0; i <= 32; ++i) {
                const float ang = 2 * kPi * static_cast<float>(i) / 32.f;
                Vector2 p{0.5f + 0.5f * std::cos(ang), 0.5f + 0.5f * std::sin(ang)};
                p.x = std::clamp(p.x, a.x, b.x);
                p.y = std::clamp(p.y, a.y, b.y);
                pts[n++] = toScreen(p);
            }
            return Fan(pts.data(), n, color);
        }
        return Quad(toScreen({a.x, a.y}), toScreen({b.x, a.y}), toScreen({b.x, b.y}), toScreen({a.x, b.y}), color);
    }
    if (method == Engine::FillMethod::Radial360 && amount >= 1 && disc) return Ellipse({x + w / 2, y + h / 2}, w / 2, h / 2, color, 32);
    const Sweep sweep = SweepOf(method, origin);
    const float extent = sweep.range * amount;
    // Clockwise fills start at the counter-clockwise-most edge and turn towards lower angles.
    float from = clockwise ? sweep.low + sweep.range - extent : sweep.low;
    // For a full turn, origin 2 (top, 90) clockwise at 0.25 covers 0 to 90, the upper right
    // quarter.
    if (method == Engine::FillMethod::Radial360) from = clockwise ? sweep.low - extent : sweep.low;
    // One step for each 7.5 degrees: a full turn takes 48 steps, so 49 edge points and the hub fit
    // in the 64 slots.
    const int steps = std::max(2, static_cast<int>(extent / 7.5f));
    std::array<Vector2, 64> pts;
    size_t n = 0;
    pts[n++] = toScreen(disc && method == Engine::FillMethod::Radial360 ? Vector2{0.5f, 0.5f} : sweep.centre);
    for (int i = 0; i <= steps && n < pts.size(); ++i)
        pts[n++] = toScreen(Boundary(sweep.centre, from + extent * static_cast<float>(i) / static_cast<float>(steps), disc));
    // Rect corners are not on the sampled arc: fan triangles cut them short, so sample finely.
    Fan(pts.data(), n, color);
}

void GeometryBatch::Flush(Raster& raster) {
    // The first vertex's colour stands for the whole triangle, as Triangle gives all three the
    // same one.
    for (size_t i = 0; i + 2 < m_Vertices.size(); i += 3) {
        const SDL_Vertex* v = &m_Vertices[i];
        raster.Triangle({v[0].position.x, v[0].position.y}, {v[1].position.x, v[1].position.y}, {v[2].position.x, v[2].position.y},
                        ToArgb(v[0].color));
    }
    m_Vertices.clear();
}

}  // namespace Salon::Desktop
