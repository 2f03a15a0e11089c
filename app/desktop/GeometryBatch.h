#pragma once
#include <SDL.h>

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "app/desktop/Raster.h"
#include "engine/ui/Image.h"

namespace Salon::Desktop {

// Each channel clamped to 0..1 and rounded to a byte; inline, since every face pays it.
inline SDL_Color ToSdl(Engine::Color c) {
    auto byte = [](float v) { return static_cast<uint8_t>((v < 0.f ? 0.f : v > 1.f ? 1.f : v) * 255.f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}
uint32_t ToArgb(SDL_Color c);

// Filled triangles in window pixels, filled into a raster in the order they were added.
class GeometryBatch {
public:
    void Clear() { m_Vertices.clear(); }
    bool Empty() const { return m_Vertices.empty(); }
    size_t TriangleCount() const { return m_Vertices.size() / 3; }

    void Triangle(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, SDL_Color color);
    void Quad(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, Engine::Vector2 d, SDL_Color color);
    void Rect(float x, float y, float w, float h, SDL_Color color);
    // A convex polygon as a fan from its first point.
    void Fan(const Engine::Vector2* points, size_t count, SDL_Color color);
    void Ellipse(Engine::Vector2 centre, float rx, float ry, SDL_Color color, int segments = 20);
    void RoundedRect(float x, float y, float w, float h, float radius, SDL_Color color);
    // Draws at once (after what is batched): span fills for the body, triangles for the corners.
    void FillRoundedRect(Raster& raster, float x, float y, float w, float h, float radius, SDL_Color color);
    // The filled part of an image's rect (top-left origin, y down), as a rect or an inscribed disc.
    void FilledRect(float x, float y, float w, float h, Engine::FillMethod method, int origin, bool clockwise,
                    float amount, bool disc, SDL_Color color);

    void Flush(Raster& raster);

private:
    std::vector<SDL_Vertex> m_Vertices;
};

}  // namespace Salon::Desktop
