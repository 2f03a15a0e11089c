#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/desktop/FontFaces.h"
#include "app/desktop/TextCache.h"
#include "core/TextUtilityUnicode.h"

namespace SalonTest {

// Ink coverage (0..255) of a drawn text.
struct Coverage {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;

    Coverage() = default;
    Coverage(int w, int h) : width(std::max(0, w)), height(std::max(0, h)), alpha(static_cast<size_t>(width) * height, 0) {}
    uint8_t At(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[static_cast<size_t>(y) * width + x]; }
    uint8_t& Ref(int x, int y) { return alpha[static_cast<size_t>(y) * width + x]; }

    // Coverage laid over what is there, as a run's ink lies over its neighbour's.
    void Over(const SDL_Surface& s, int left, int top) {
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                const int tx = left + x, ty = top + y;
                if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
                const uint32_t a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + y * s.pitch)[x] >> 24;
                uint8_t& d = Ref(tx, ty);
                d = static_cast<uint8_t>(a + d * (255 - a) / 255);
            }
    }

    // The part holding ink (nothing when there is none).
    Coverage Inked() const {
        int x0 = width, y0 = height, x1 = -1, y1 = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) > 40) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        Coverage out(x1 - x0 + 1, y1 - y0 + 1);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) out.Ref(x, y) = At(x0 + x, y0 + y);
        return out;
    }
};

inline Coverage CoverageOf(const Salon::Desktop::TextTexture& t) {
    if (!t.fill) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(t.fill, SDL_PIXELFORMAT_ARGB8888, 0);
    Coverage out(argb->w, argb->h);
    out.Over(*argb, 0, 0);
    SDL_FreeSurface(argb);
    return out;
}

// The text drawn the plain way: one SDL2_ttf call per character, in the first face of the font
// that has it, each placed at its pen on one baseline and the pen moved on by its advance.
inline Coverage DrawByGlyph(Salon::Desktop::FontFaces& faces, const Engine::Font& font, const std::u32string& text, int pixelSize,
                            bool bold = false) {
    const auto& chain = faces.Chain(font, bold ? Engine::FontStyle::Bold : Engine::FontStyle::Normal);
    int pen = 0, ascent = 0, descent = 0;
    for (char32_t c : text) {
        TTF_Font* f = faces.Sized(faces.FaceFor(chain, c), pixelSize);
        ascent = std::max(ascent, TTF_FontAscent(f));
        descent = std::max(descent, -TTF_FontDescent(f));
        pen += faces.Metrics(faces.FaceFor(chain, c), pixelSize, c).advance;
    }
    Coverage out(pen + 2 * pixelSize, ascent + descent + pixelSize);
    pen = pixelSize;
    const SDL_Color white{255, 255, 255, 255};
    for (char32_t c : text) {
        const int face = faces.FaceFor(chain, c);
        TTF_Font* f = faces.Sized(face, pixelSize);
        const auto& box = faces.Metrics(face, pixelSize, c);
        const std::string one = Vestra::TextUtilityUnicode::EncodeUtf8(std::u32string(1, c));
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, one.c_str(), white)) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            // SDL2_ttf starts the ink where it begins, left of the pen or above the ascent.
            out.Over(*argb, pen + std::min(0, box.minX), pixelSize / 2 + ascent - TTF_FontAscent(f) - std::max(0, box.maxY - TTF_FontAscent(f)));
            SDL_FreeSurface(argb);
            SDL_FreeSurface(s);
        }
        pen += box.advance;
    }
    return out;
}

// How much two inked pictures differ, laid on each other by their ink's top-left corner: the
// coverage that differs over the coverage they have, 0 (same) to 1.
inline double Difference(const Coverage& a, const Coverage& b) {
    const Coverage x = a.Inked(), y = b.Inked();
    double differs = 0, total = 0;
    for (int row = 0; row < std::max(x.height, y.height); ++row)
        for (int col = 0; col < std::max(x.width, y.width); ++col) {
            differs += std::abs(static_cast<int>(x.At(col, row)) - static_cast<int>(y.At(col, row)));
            total += std::max(x.At(col, row), y.At(col, row));
        }
    return total > 0 ? differs / total : 0;
}

}  // namespace SalonTest
