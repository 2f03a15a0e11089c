#pragma once
#include <cstdint>

#include "engine/base/Vector2.h"

namespace Salon::Desktop {

// Flat-coloured triangles filled span by span into 32-bit ARGB pixels. The world has thousands
// of small faces and a floor that covers the screen; filling spans directly costs a fraction of
// a generic per-pixel rasteriser. Edges follow the top-left rule, so faces sharing an edge
// leave no gap and cover no pixel twice.
class Raster {
public:
    void Attach(uint32_t* pixels, int width, int height, int pitchBytes) {
        m_Pixels = pixels;
        m_Width = width;
        m_Height = height;
        m_Stride = pitchBytes / 4;
    }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    static uint32_t Pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
    }
    void FillRows(int y0, int y1, uint32_t argb);
    // A colour with alpha below 255 is blended over what is there.
    void Triangle(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, uint32_t argb);
    void Rect(float x, float y, float w, float h, uint32_t argb);
    // Paints `argb` through an 8-bit coverage mask (glyph alpha), top-left at (x, y).
    void Mask(const uint32_t* mask, int maskWidth, int maskHeight, int maskStride, int x, int y, uint32_t argb);

    // Blends premultiplied ARGB pixels, each multiplied by `tint` (white leaves them as they are),
    // top-left at (x, y).
    void Picture(const uint32_t* pixels, int width, int height, int stride, int x, int y, uint32_t tint);

private:
    void Span(int y, float xl, float xr, uint32_t argb);

    uint32_t* m_Pixels = nullptr;
    int m_Width = 0, m_Height = 0, m_Stride = 0;
};

}  // namespace Salon::Desktop
