/*
 * Resizes or fills the pixel buffer in place and raises the version, so drawers notice the new
 * content.
 */
#include "engine/media/RenderTexture.h"

#include <algorithm>

namespace Engine {

void RenderTexture::Resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    // An unchanged size keeps both pixels and version. A real change may reallocate, so spans from
    // WritablePixels must be fetched again.
    if (width == m_Width && height == m_Height) return;
    m_Width = width;
    m_Height = height;
    m_Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    Touch();
}

void RenderTexture::Clear(uint32_t argb) {
    std::fill(m_Pixels.begin(), m_Pixels.end(), argb);
    Touch();
}

}  // namespace Engine
