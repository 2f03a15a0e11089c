#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/Resources.h"

namespace Engine {
class Texture;
}

namespace Salon::Desktop {

// A picture scaled to one size, premultiplied ARGB, ready to blend.
struct ScaledSprite {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// UI pictures by resource name ("UI/Coin"), decoded once and scaled once per drawn size. A name
// with no picture behind it is remembered, so the caller's plain fallback costs no file look-up.
// Textures (a video's frames) are scaled again when their version moves.
class SpriteCache {
public:
    explicit SpriteCache(std::filesystem::path contentDirectory) : m_Resources(std::move(contentDirectory)) {}

    // The picture at width x height pixels, or null when there is none.
    const ScaledSprite* Get(const std::string& name, int width, int height);
    // A texture at width x height pixels, scaled again only when it was written or resized.
    const ScaledSprite* Get(const std::shared_ptr<const Engine::Texture>& texture, int width, int height);
    // The picture's own size, for keeping its aspect; none when there is no picture.
    std::optional<std::pair<int, int>> NaturalSize(const std::string& name);

private:
    const Engine::Picture* Source(const std::string& name);

    struct ScaledTexture {
        std::weak_ptr<const Engine::Texture> source;
        uint64_t version = 0;
        ScaledSprite scaled;
    };

    Engine::Resources m_Resources;
    std::unordered_map<std::string, std::optional<Engine::Picture>> m_Sources;
    std::map<std::tuple<std::string, int, int>, ScaledSprite> m_Scaled;
    std::unordered_map<const Engine::Texture*, ScaledTexture> m_Textures;  // one size each: the size it is drawn at
};

}  // namespace Salon::Desktop
