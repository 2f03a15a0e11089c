#include "app/desktop/FramePainter.h"

#include "app/desktop/TtfFontMetrics.h"
#include "app/desktop/WindowRenderer.h"

namespace Salon::Desktop {

namespace {

// The pixels are packed as ARGB. A window that keeps no alpha takes the same bytes as XRGB, and a
// texture in its own format is copied with a plain memory copy rather than converted per pixel.
Uint32 TextureFormat(SDL_Renderer* renderer) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 native = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    return native == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
}

bool TakesArgbBytes(const SDL_Surface* surface) {
    return surface && (surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_RGB888);
}

}  // namespace

FramePainter::FramePainter(SDL_Renderer* renderer, SDL_Surface* target, std::shared_ptr<FontFaces> faces)
    : m_Renderer(renderer),
      m_Target(target),
      m_Software(WindowRenderer::IsSoftware(renderer)),
      m_Text(std::move(faces)),
      m_World(m_Text),
      m_UI(m_Text) {}

FramePainter::~FramePainter() {
    if (m_WorldTexture) SDL_DestroyTexture(m_WorldTexture);
}

SDL_Surface* FramePainter::DirectSurface(int width, int height) const {
    // A software renderer draws into a surface in memory (the window's, or the one it was made
    // for): filling that surface directly saves a texture and a full-screen copy per frame.
    if (!m_Software) return nullptr;
    SDL_Surface* surface = m_Target;
    if (!surface)
        if (SDL_Window* window = SDL_RenderGetWindow(m_Renderer)) surface = SDL_GetWindowSurface(window);
    return TakesArgbBytes(surface) && surface->w == width && surface->h == height ? surface : nullptr;
}

void FramePainter::Paint(Engine::Runtime& runtime, const FrameSnapshot& world, Engine::Vector2 screenSize, Overlays* overlays) {
    // Drawn on the faces the labels were measured with, when the run measures on faces.
    m_Text.UseFaces(TtfFontMetrics::FacesOf(runtime));
    const int w = std::max(1, static_cast<int>(screenSize.x)), h = std::max(1, static_cast<int>(screenSize.y));
    if (SDL_Surface* surface = DirectSurface(w, h)) {
        if (SDL_LockSurface(surface) != 0) return;
        m_Raster.Attach(static_cast<uint32_t*>(surface->pixels), w, h, surface->pitch);
        Fill(runtime, world, overlays);
        SDL_UnlockSurface(surface);
        return;
    }
    if (!m_WorldTexture || w != m_TextureWidth || h != m_TextureHeight) {
        if (m_WorldTexture) SDL_DestroyTexture(m_WorldTexture);
        m_WorldTexture = SDL_CreateTexture(m_Renderer, TextureFormat(m_Renderer), SDL_TEXTUREACCESS_STREAMING, w, h);
        m_TextureWidth = w;
        m_TextureHeight = h;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (m_WorldTexture && SDL_LockTexture(m_WorldTexture, nullptr, &pixels, &pitch) == 0) {
        m_Raster.Attach(static_cast<uint32_t*>(pixels), w, h, pitch);
        Fill(runtime, world, overlays);
        SDL_UnlockTexture(m_WorldTexture);
        SDL_SetTextureBlendMode(m_WorldTexture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(m_Renderer, m_WorldTexture, nullptr, nullptr);
    }
}

void FramePainter::Fill(Engine::Runtime& runtime, const FrameSnapshot& world, Overlays* overlays) {
    // Darker towards the bottom: the backdrop reads as depth rather than an empty debug view.
    const Engine::Color sky = world.background;
    const int h = m_Raster.Height();
    for (int y = 0; y < h; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(h), k = 1 - 0.42f * t;
        const SDL_Color c = ToSdl(Engine::Color(sky.r * k, sky.g * k, sky.b * (k + 0.05f * t), 1));
        m_Raster.FillRows(y, y + 1, Raster::Pack(c.r, c.g, c.b));
    }
    m_World.DrawSolids(world, m_Raster);
    m_World.DrawLabels(world, m_Raster, &m_UI.Sprites(runtime));
    m_UI.Draw(runtime, m_Raster);
    if (overlays) overlays->Paint(runtime, m_Raster, m_Text);
}

}  // namespace Salon::Desktop
