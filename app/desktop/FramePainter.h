#pragma once
#include <SDL.h>

#include <algorithm>
#include <memory>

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

// One whole picture: sky, world, canvases, overlays, filled on the CPU. A software renderer's
// surface is filled in place; for any other renderer the picture goes into one streaming texture
// that is copied once. `target` is the surface a software renderer was made for, if any; `faces`
// those the run measures its labels with (taken from the runtime on each frame anyway).
class FramePainter {
public:
    explicit FramePainter(SDL_Renderer* renderer, SDL_Surface* target = nullptr, std::shared_ptr<FontFaces> faces = nullptr);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // The overlays, when given, go over everything else.
    void Paint(Engine::Runtime& runtime, const FrameSnapshot& world, Engine::Vector2 screenSize, Overlays* overlays = nullptr);
    TextCache& Text() { return m_Text; }
    size_t WorldTriangles() const { return m_World.TrianglesLastFrame(); }

private:
    SDL_Surface* DirectSurface(int width, int height) const;
    void Fill(Engine::Runtime& runtime, const FrameSnapshot& world, Overlays* overlays);

    SDL_Renderer* m_Renderer;
    SDL_Surface* m_Target;
    bool m_Software;
    TextCache m_Text;
    WorldRenderer m_World;
    UIRenderer m_UI;
    SDL_Texture* m_WorldTexture = nullptr;
    int m_TextureWidth = 0, m_TextureHeight = 0;
    Raster m_Raster;
};

}  // namespace Salon::Desktop
