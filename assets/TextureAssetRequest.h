#pragma once
#include <optional>

#include "assets/AssetRequest.h"
#include "engine/services/Resources.h"

namespace Vestra::Assets {

// A load of a PNG or JPEG; the decoded picture is the texture.
class TextureAssetRequest : public AssetRequest {
public:
    std::optional<::Engine::Picture> Texture;
};

}  // namespace Vestra::Assets
