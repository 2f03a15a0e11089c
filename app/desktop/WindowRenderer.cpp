/*
 * Picks the SDL renderer for a window by trying an accelerated one with vsync first and asking the
 * driver what really does the drawing. If that turns out to be the CPU, or nothing could be
 * created, SDL's software renderer takes its place. The two queries let the caller adapt to the
 * result.
 */
#include "app/desktop/WindowRenderer.h"

#include <cstring>
#include <string>

namespace Salon::Desktop {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// True when the renderer is OpenGL drawn by the CPU (llvmpipe, softpipe): no GPU behind it.
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Comparing six characters also accepts names that merely begin with "opengl", such as
    // "opengles2".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // If the function or the name cannot be had, the renderer counts as a real GPU and is kept.
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
           text.find("Software Rasterizer") != std::string::npos;
}

}  // namespace

SDL_Renderer* WindowRenderer::Create(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer && IsSoftwareOpenGl(renderer)) {
        // A window can hold only one renderer, so this one has to go before the fallback is
        // created.
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

bool WindowRenderer::IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

bool WindowRenderer::WaitsForVsync(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // The software renderer claims vsync but presents at once.
    return !IsSoftware(renderer) && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

}  // namespace Salon::Desktop
