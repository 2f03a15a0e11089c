#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

struct Picture;

// Pixels the front-end can draw: straight (not premultiplied) ARGB, 0xAARRGGBB, rows from the
// top. The version goes up on every write, so a drawer re-scales only what changed.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height, uint32_t argb = 0);
    virtual ~Texture() = default;

    // A texture of a decoded picture; none for an empty one.
    static std::shared_ptr<Texture> FromPicture(const Picture& picture);
    // PNG or JPEG bytes; `source` names them in the error of a bad picture.
    static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string_view source);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    uint64_t Version() const { return m_Version; }
    const std::vector<uint32_t>& Pixels() const { return m_Pixels; }
    uint32_t PixelAt(int x, int y) const { return m_Pixels[Index(x, y)]; }

    // Replaces size and every pixel at once; a pixel count that does not match is refused.
    bool SetPixels(int width, int height, std::vector<uint32_t> argb);

protected:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x);
    }
    void Touch() { ++m_Version; }

    int m_Width = 0, m_Height = 0;
    uint64_t m_Version = 1;
    std::vector<uint32_t> m_Pixels;
};

}  // namespace Engine
