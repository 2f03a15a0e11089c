#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "assets/AssetsServerConfig.h"
#include "core/PropertyReader.h"

namespace Vestra::Assets {

struct AssetsResourceVariant {
    std::string identifier;
    std::string resourceName;  // an archive that may already be loaded in memory
    uint32_t requiredVersion = 1;
    std::string serverRelativePath;
    AssetsServerConfig customServerConfig;  // used instead of the node's when its url is set
    std::string streamingAssetsPath;        // a copy shipped inside the application package
    uint32_t versionInStreamingAssets = 1;

    VESTRA_PROPERTY_FIELDS(AssetsResourceVariant, identifier, resourceName, requiredVersion, serverRelativePath,
                           customServerConfig, streamingAssetsPath, versionInStreamingAssets)
};

}  // namespace Vestra::Assets
