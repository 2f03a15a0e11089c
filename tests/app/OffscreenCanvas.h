/*
 * Paints a game frame into memory with the software renderer and lets tests read the result back
 * as colours. A Canvas2D owns the surface, the renderer that draws on it and the painter that uses
 * both; call Paint first, then At or Pixels, which read whatever the surface last received.
 * IsShadeOf then compares such a pixel with a material colour while allowing for lighting.
 */
#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/desktop/FramePainter.h"
#include "app/desktop/FrameSnapshot.h"
#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UIRect.h"

namespace SalonTest {

inline constexpr int kCanvasWidth = 1280, kCanvasHeight = 720;

// A software renderer on a surface, as the screenshot path draws.
struct Canvas2D {
    // The three members are initialised in this order and each needs the ones before it, so they
    // must not be reordered. The destructor releases them in reverse.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<Salon::Desktop::FramePainter> painter = std::make_unique<Salon::Desktop::FramePainter>(renderer, surface);
    ~Canvas2D() {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Paint(Engine::Runtime& rt) { Paint(rt, Salon::Desktop::FrameSnapshot::Capture(rt)); }
    void Paint(Engine::Runtime& rt, const Salon::Desktop::FrameSnapshot& world) {
        painter->Paint(rt, world, {kCanvasWidth, kCanvasHeight});
        // Flushes the renderer's queued drawing, so the surface holds the finished frame before a
        // pixel is read.
        SDL_RenderPresent(renderer);
    }
    // Window pixel (origin top-left).
    Engine::Color At(Engine::Vector2 p) const {
        // Points outside the window read the nearest edge pixel instead of memory beyond the
        // surface.
        const int x = std::clamp(static_cast<int>(p.x), 0, kCanvasWidth - 1), y = std::clamp(static_cast<int>(p.y), 0, kCanvasHeight - 1);
        const uint32_t v = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4);
        return Engine::Color::FromBytes(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
                                        static_cast<uint8_t>(v >> 24));
    }
    // Takes a rectangle with its origin at the bottom left and flips it: y 0 with height 100
    // covers window rows 620 to 719, top row first. Keeps one byte per pixel, the red channel, so
    // a change in green or blue alone does not show.
    std::vector<uint8_t> Pixels(Engine::UIRect screenRect) const {
        std::vector<uint8_t> out;
        for (int y = static_cast<int>(kCanvasHeight - screenRect.y - screenRect.height); y < static_cast<int>(kCanvasHeight - screenRect.y); ++y)
            for (int x = static_cast<int>(screenRect.x); x < static_cast<int>(screenRect.x + screenRect.width); ++x) {
                const Engine::Color c = At({static_cast<float>(x), static_cast<float>(y)});
                out.push_back(static_cast<uint8_t>(c.r * 255));
            }
        return out;
    }
};

// The pixel is the colour lit by some amount of flat shading.
inline bool IsShadeOf(Engine::Color pixel, Engine::Color base) {
    // Tries brightness factors from 0.35 to about 1.06 with a tolerance of 0.09 per channel. A
    // base red of 0.8 at factor 0.5 gives 0.4, so a pixel red of 0.45 fits if green and blue fit
    // at the same factor. Alpha is ignored.
    for (float k = 0.35f; k <= 1.06f; k += 0.01f)
        if (std::abs(pixel.r - base.r * k) < 0.09f && std::abs(pixel.g - base.g * k) < 0.09f && std::abs(pixel.b - base.b * k) < 0.09f)
            return true;
    return false;
}

}  // namespace SalonTest
