#include "app/desktop/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace Salon::Desktop {

using Engine::Vector2;

// GCC vectorises the blend loop only at -O3; clang does at -O2 and has no such attribute.
#if __has_cpp_attribute(gnu::optimize)
#define SALON_VECTORISED [[gnu::optimize("O3")]]
#else
#define SALON_VECTORISED
#endif

// Byte-wise with 16-bit products, a loop the compiler turns into vector code: translucent
// full-screen panels are the costliest thing a frame draws.
SALON_VECTORISED static void BlendRow(uint32_t* pixels, int count, uint32_t argb) {
    const uint16_t alpha = static_cast<uint16_t>(argb >> 24);
    const uint16_t a = static_cast<uint16_t>(alpha + (alpha >> 7)), inv = static_cast<uint16_t>(256 - a);
    const uint16_t sb = static_cast<uint16_t>((argb & 0xFF) * a), sg = static_cast<uint16_t>(((argb >> 8) & 0xFF) * a),
                   sr = static_cast<uint16_t>(((argb >> 16) & 0xFF) * a), sa = static_cast<uint16_t>(255 * a);
    auto* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (int i = 0; i < count; ++i) {
        uint8_t* p = bytes + 4 * i;
        p[0] = static_cast<uint8_t>((sb + p[0] * inv) >> 8);
        p[1] = static_cast<uint8_t>((sg + p[1] * inv) >> 8);
        p[2] = static_cast<uint8_t>((sr + p[2] * inv) >> 8);
        p[3] = static_cast<uint8_t>((sa + p[3] * inv) >> 8);
    }
}

// Sixteen bytes a store: the plain loop is left scalar at -O2, and filling is most of a frame.
static void FillPixels(uint32_t* pixels, int count, uint32_t argb) {
    using Quad = uint32_t __attribute__((vector_size(16)));
    const Quad four = {argb, argb, argb, argb};
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        std::memcpy(pixels + i, &four, sizeof four);
        std::memcpy(pixels + i + 4, &four, sizeof four);
    }
    for (; i < count; ++i) pixels[i] = argb;
}

void Raster::FillRows(int y0, int y1, uint32_t argb) {
    y0 = std::max(0, y0);
    y1 = std::min(m_Height, y1);
    for (int y = y0; y < y1; ++y) FillPixels(m_Pixels + static_cast<std::ptrdiff_t>(y) * m_Stride, m_Width, argb);
}

// The first pixel whose centre lies at or after x: ceil(x - 0.5), clamped to [0, limit]. The
// clamp comes first so that the rounding works on non-negative values, with no library call;
// it also sends a NaN to 0.
static inline int FirstCentreAtOrAfter(float x, int limit) {
    float v = x - 0.5f;
    if (!(v > 0.f)) v = 0.f;
    if (v > static_cast<float>(limit)) v = static_cast<float>(limit);
    const int t = static_cast<int>(v);
    return t + (static_cast<float>(t) < v ? 1 : 0);
}

[[gnu::always_inline]] inline void Raster::Span(int y, float xl, float xr, uint32_t argb) {
    const int x0 = FirstCentreAtOrAfter(xl, m_Width), x1 = FirstCentreAtOrAfter(xr, m_Width);
    if (x1 <= x0) return;
    uint32_t* row = m_Pixels + static_cast<std::ptrdiff_t>(y) * m_Stride;
    if ((argb >> 24) == 255) FillPixels(row + x0, x1 - x0, argb);
    else BlendRow(row + x0, x1 - x0, argb);
}

void Raster::Rect(float x, float y, float w, float h, uint32_t argb) {
    if (!m_Pixels || (argb >> 24) == 0 || w <= 0 || h <= 0) return;
    const int y0 = FirstCentreAtOrAfter(y, m_Height), y1 = FirstCentreAtOrAfter(y + h, m_Height);
    for (int row = y0; row < y1; ++row) Span(row, x, x + w, argb);
}

void Raster::Mask(const uint32_t* mask, int maskWidth, int maskHeight, int maskStride, int x, int y, uint32_t argb) {
    if (!m_Pixels || !mask) return;
    const uint32_t tint = argb >> 24;
    if (tint == 0) return;
    const uint32_t srb = argb & 0xFF00FFu, sg = argb & 0x00FF00u;
    const int x0 = std::max(0, -x), x1 = std::min(maskWidth, m_Width - x);
    for (int my = std::max(0, -y); my < maskHeight && y + my < m_Height; ++my) {
        const uint32_t* src = mask + static_cast<std::ptrdiff_t>(my) * maskStride;
        uint32_t* row = m_Pixels + static_cast<std::ptrdiff_t>(y + my) * m_Stride + x;
        for (int mx = x0; mx < x1; ++mx) {
            uint32_t a = (src[mx] >> 24) * tint;
            if (a == 0) continue;
            a = (a + 128) >> 8;
            a += a >> 7;
            const uint32_t inv = 256 - a, d = row[mx];
            const uint32_t rb = ((srb * a + (d & 0xFF00FFu) * inv) >> 8) & 0xFF00FFu;
            const uint32_t g = ((sg * a + (d & 0x00FF00u) * inv) >> 8) & 0x00FF00u;
            row[mx] = 0xFF000000u | rb | g;
        }
    }
}

void Raster::Picture(const uint32_t* pixels, int width, int height, int stride, int x, int y, uint32_t tint) {
    if (!m_Pixels || !pixels) return;
    const uint32_t ta = tint >> 24, tr = (tint >> 16) & 0xFF, tg = (tint >> 8) & 0xFF, tb = tint & 0xFF;
    if (ta == 0) return;
    auto scale = [](uint32_t v, uint32_t k) { return (v * k + 127) / 255; };
    const int x0 = std::max(0, -x), x1 = std::min(width, m_Width - x);
    for (int py = std::max(0, -y); py < height && y + py < m_Height; ++py) {
        const uint32_t* src = pixels + static_cast<std::ptrdiff_t>(py) * stride;
        uint32_t* row = m_Pixels + static_cast<std::ptrdiff_t>(y + py) * m_Stride + x;
        for (int px = x0; px < x1; ++px) {
            const uint32_t s = src[px];
            const uint32_t a = scale(s >> 24, ta);
            if (a == 0) continue;
            // The tint scales colour and coverage alike, so the source stays premultiplied.
            const uint32_t r = scale(scale((s >> 16) & 0xFF, tr), ta), g = scale(scale((s >> 8) & 0xFF, tg), ta);
            const uint32_t b = scale(scale(s & 0xFF, tb), ta), inv = 255 - a, d = row[px];
            row[px] = 0xFF000000u | ((r + scale((d >> 16) & 0xFF, inv)) << 16) | ((g + scale((d >> 8) & 0xFF, inv)) << 8) |
                      (b + scale(d & 0xFF, inv));
        }
    }
}

void Raster::Triangle(Vector2 a, Vector2 b, Vector2 c, uint32_t argb) {
    if (!m_Pixels || (argb >> 24) == 0) return;
    if (b.y < a.y) std::swap(a, b);
    if (c.y < a.y) std::swap(a, c);
    if (c.y < b.y) std::swap(b, c);
    if (c.y - a.y < 1e-6f || !std::isfinite(a.x + b.x + c.x + a.y + c.y)) return;
    const int yStart = FirstCentreAtOrAfter(a.y, m_Height), yMiddle = FirstCentreAtOrAfter(b.y, m_Height);
    const int yEnd = FirstCentreAtOrAfter(c.y, m_Height);
    // Each edge's x is evaluated from its own top end, so two faces sharing an edge compute the
    // same x on every row. The slopes are per edge: divisions stay out of the row loops.
    const float longSlope = (c.x - a.x) / (c.y - a.y);
    // Which side the long edge is on is fixed for the whole face: it is where b is not.
    const bool longOnLeft = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0;
    auto rows = [&](int from, int to, Vector2 top, float slope) {
        for (int y = from; y < to; ++y) {
            const float yc = static_cast<float>(y) + 0.5f;
            const float xLong = a.x + (yc - a.y) * longSlope, xShort = top.x + (yc - top.y) * slope;
            if (longOnLeft) Span(y, xLong, xShort, argb);
            else Span(y, xShort, xLong, argb);
        }
    };
    if (yMiddle > yStart) rows(yStart, yMiddle, a, (b.x - a.x) / (b.y - a.y));
    if (yEnd > yMiddle) rows(yMiddle, yEnd, b, (c.x - b.x) / (c.y - b.y));
}

}  // namespace Salon::Desktop
