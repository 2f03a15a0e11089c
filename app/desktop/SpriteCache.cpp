/*
 * Turns named pictures and live textures into premultiplied sprites of an exact pixel size and
 * keeps the results. Named pictures pass through two caches, the decoded source and then one
 * sprite per name and size, while a texture has a single entry that is redone when its version or
 * size changes. Both routes end in the same averaging Scale template, fed by a small adapter that
 * reads one source pixel as r, g, b, a.
 */
#include "app/desktop/SpriteCache.h"

#include <algorithm>
#include <array>

#include "engine/media/Texture.h"

namespace Salon::Desktop {

namespace {

// Limits on the number of sprites kept by name and size, and on either side of a sprite in pixels.
constexpr size_t kMaxScaled = 256;
constexpr int kMaxSide = 2048;

// Each target pixel averages the source pixels under it (premultiplied, so edges do not darken).
// `at(x, y)` gives a source pixel as r, g, b, a.
template <typename PixelAt>
ScaledSprite Scale(int sourceWidth, int sourceHeight, PixelAt at, int width, int height) {
    ScaledSprite out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const float sx = static_cast<float>(sourceWidth) / static_cast<float>(width);
    const float sy = static_cast<float>(sourceHeight) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        // Held to the last row so that y0 + 1 never exceeds sourceHeight, which the clamp below
        // needs as its lower bound.
        const int y0 = std::min(sourceHeight - 1, static_cast<int>(static_cast<float>(y) * sy));
        // At least one row is taken, so enlarging repeats pixels instead of dividing by zero.
        // Shrinking 3 rows to 2 gives a step of 1.5: target row 0 takes source row 0, and target
        // row 1 takes rows 1 and 2.
        const int y1 = std::clamp(static_cast<int>(static_cast<float>(y + 1) * sy), y0 + 1, sourceHeight);
        for (int x = 0; x < width; ++x) {
            const int x0 = std::min(sourceWidth - 1, static_cast<int>(static_cast<float>(x) * sx));
            const int x1 = std::clamp(static_cast<int>(static_cast<float>(x + 1) * sx), x0 + 1, sourceWidth);
            std::array<uint32_t, 4> sum{};  // r, g, b premultiplied, then alpha
            for (int v = y0; v < y1; ++v)
                for (int u = x0; u < x1; ++u) {
                    const std::array<uint32_t, 4> p = at(u, v);
                    sum[0] += p[0] * p[3];
                    sum[1] += p[1] * p[3];
                    sum[2] += p[2] * p[3];
                    sum[3] += p[3];
                }
            const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            // The colour sums carry an extra factor of 255 from the alpha multiply. One opaque
            // white and one clear pixel sum to 65025 in red, and 65025 / 510 gives 127, equal to
            // the averaged alpha of 255 / 2.
            const uint32_t a = sum[3] / n, r = sum[0] / (255 * n), g = sum[1] / (255 * n), b = sum[2] / (255 * n);
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return out;
}

ScaledSprite Scale(const Engine::Picture& source, int width, int height) {
    return Scale(
        source.width, source.height,
        [&](int x, int y) {
            const auto p = source.PixelAt(x, y);
            return std::array<uint32_t, 4>{p[0], p[1], p[2], p[3]};
        },
        width, height);
}

ScaledSprite Scale(const Engine::Texture& source, int width, int height) {
    return Scale(
        source.Width(), source.Height(),
        [&](int x, int y) {
            const uint32_t p = source.PixelAt(x, y);
            // The packed ARGB value is split into the r, g, b, a order Scale reads, and its colour
            // is taken as not yet multiplied by alpha.
            return std::array<uint32_t, 4>{(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24};
        },
        width, height);
}

}  // namespace

const Engine::Picture* SpriteCache::Source(const std::string& name) {
    auto it = m_Sources.find(name);
    if (it == m_Sources.end()) {
        static constexpr const char* kExtensions[] = {".png", ".jpg", ".jpeg"};
        std::optional<Engine::Picture> picture;
        // The name is checked before the disk is touched. When a check fails the empty optional is
        // stored all the same, and that is how a missing picture is remembered.
        if (Engine::Resources::IsSafePath(name) && m_Resources.Locate(name, kExtensions)) picture = m_Resources.LoadPicture(name);
        it = m_Sources.emplace(name, std::move(picture)).first;
    }
    // The address stays good as the map grows, because unordered_map does not move its elements
    // and nothing here erases from m_Sources.
    return it->second && it->second->width > 0 && it->second->height > 0 ? &*it->second : nullptr;
}

std::optional<std::pair<int, int>> SpriteCache::NaturalSize(const std::string& name) {
    const Engine::Picture* source = Source(name);
    if (!source) return std::nullopt;
    return std::make_pair(source->width, source->height);
}

const ScaledSprite* SpriteCache::Get(const std::string& name, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    const Engine::Picture* source = Source(name);
    if (!source) return nullptr;
    const auto key = std::make_tuple(name, width, height);
    if (auto it = m_Scaled.find(key); it != m_Scaled.end()) return &it->second;
    // Clearing also ends the life of sprites returned earlier by name, so a caller should finish
    // with one before asking for the next.
    if (m_Scaled.size() >= kMaxScaled) m_Scaled.clear();  // sizes change with the window; old ones go
    return &m_Scaled.emplace(key, Scale(*source, width, height)).first->second;
}

const ScaledSprite* SpriteCache::Get(const std::shared_ptr<const Engine::Texture>& texture, int width, int height) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    // Textures gone since are dropped first, so a new texture at a freed address starts afresh.
    std::erase_if(m_Textures, [](const auto& entry) { return entry.second.source.expired(); });
    // A new entry has an empty source, which can't equal the texture, so the test below scales it
    // the first time.
    ScaledTexture& entry = m_Textures[texture.get()];
    // With one entry per texture, drawing the same texture at two sizes scales it again on every
    // switch and overwrites the sprite returned before.
    if (entry.source.lock() != texture || entry.version != texture->Version() || entry.scaled.width != width ||
        entry.scaled.height != height) {
        entry.source = texture;
        entry.version = texture->Version();
        entry.scaled = Scale(*texture, width, height);
    }
    return &entry.scaled;
}

}  // namespace Salon::Desktop
