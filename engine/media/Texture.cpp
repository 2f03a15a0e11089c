/*
 * Builds textures from a plain colour, a decoded picture or encoded bytes. Decode hands its
 * picture to FromPicture, which repacks the bytes and stores them through SetPixels, where size
 * and buffer change together and the version rises.
 */
#include "engine/media/Texture.h"

#include "engine/services/Resources.h"

namespace Engine {

// Negative sizes become 0. The pixel count uses the clamped members, which works because they are
// declared before m_Pixels.
Texture::Texture(int width, int height, uint32_t argb)
    : m_Width(width > 0 ? width : 0),
      m_Height(height > 0 ? height : 0),
      m_Pixels(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), argb) {}

std::shared_ptr<Texture> Texture::FromPicture(const Picture& picture) {
    const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    // A negative side would make the count above meaningless, so the sides are tested before it is
    // used.
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() < count * 4) return nullptr;
    std::vector<uint32_t> argb(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &picture.pixels[i * 4];
        // Reorders R, G, B, A bytes into one 0xAARRGGBB value: 10 20 30 FF (hex) becomes
        // 0xFF102030.
        argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
    }
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(picture.width, picture.height, std::move(argb));
    return texture;
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string_view source) {
    const auto picture = Resources::DecodePicture(bytes, source);
    return picture ? FromPicture(*picture) : nullptr;
}

bool Texture::SetPixels(int width, int height, std::vector<uint32_t> argb) {
    // Refusal leaves the old size, pixels and version untouched, so the buffer always matches
    // Width times Height.
    if (width < 0 || height < 0 || argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
    m_Width = width;
    m_Height = height;
    m_Pixels = std::move(argb);
    Touch();
    return true;
}

}  // namespace Engine
