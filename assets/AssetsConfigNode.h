#pragma once
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <vector>

#include "assets/AssetsResource.h"
#include "assets/AssetsServerConfig.h"
#include "core/ConfigNode.h"
#include "core/PropertyReader.h"

namespace Vestra::Assets {

// The remote assets' configuration, the node "CoreAssets".
struct AssetsConfigNode : ConfigNode {
    static constexpr const char* Key = "CoreAssets";
    static constexpr const char* DefaultNodeFileName = "Assets Config Node";
    static constexpr int64_t kDefaultMaxFileBytes = 64 * 1024 * 1024;

    int32_t timeout = 60000;                   // milliseconds
    int32_t temporaryResourcesRetention = 7;  // days
    AssetsServerConfig serverConfig;
    std::vector<AssetsResource> resources;
    // A download above this many bytes is refused rather than cached.
    int64_t maxFileBytes = kDefaultMaxFileBytes;

    std::chrono::seconds Retention() const { return std::chrono::hours(24) * temporaryResourcesRetention; }

    VESTRA_PROPERTY_FIELDS(AssetsConfigNode, timeout, temporaryResourcesRetention, serverConfig, resources,
                           maxFileBytes)
};

}  // namespace Vestra::Assets
