#pragma once
#include <cstdint>
#include <span>

#include "engine/media/Texture.h"

namespace Engine {

// A texture something draws into (a video player, a camera): written in place, each finished
// write announced with MarkWritten so drawers pick it up once.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height) : Texture(width, height, 0xFF000000u) {}

    // Resizes (content black) when the size differs.
    void Resize(int width, int height);
    void Clear(uint32_t argb);
    // Rows to fill in place; the caller calls MarkWritten when done.
    std::span<uint32_t> WritablePixels() { return m_Pixels; }
    void MarkWritten() { Touch(); }
};

}  // namespace Engine
