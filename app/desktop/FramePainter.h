#pragma once
#include <SDL.h>

#include <algorithm>

#include "app/desktop/FrameSnapshot.h"
#include "app/desktop/Overlays.h"
#include "app/desktop/Raster.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/UIRenderer.h"
#include "app/desktop/WorldRenderer.h"

namespace Engine {
class Runtime;
}

namespace Salon::Desktop {

// One whole picture: sky, world, canvases, overlays, filled on the CPU into one streaming
// texture and copied once. The renderer may be a window's or a surface's.
class FramePainter {
public:
    explicit FramePainter(SDL_Renderer* renderer) : m_Renderer(renderer), m_World(m_Text), m_UI(m_Text) {}
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // The overlays, when given, go over everything else.
    void Paint(Engine::Runtime& runtime, const FrameSnapshot& world, Engine::Vector2 screenSize, Overlays* overlays = nullptr,
               double now = 0);
    TextCache& Text() { return m_Text; }
    size_t WorldTriangles() const { return m_World.TrianglesLastFrame(); }

private:
    SDL_Renderer* m_Renderer;
    TextCache m_Text;
    WorldRenderer m_World;
    UIRenderer m_UI;
    SDL_Texture* m_WorldTexture = nullptr;
    int m_TextureWidth = 0, m_TextureHeight = 0;
    Raster m_Raster;
};

}  // namespace Salon::Desktop
