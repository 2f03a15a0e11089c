#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "core/PropertyReader.h"

namespace Vestra::Assets {

// Stored as F + ".meta" next to every cached file. The address tells two addresses sharing a
// name hash apart; the last use measures retention without the file system's access time.
struct AssetMetadata {
    uint32_t fileVersion = 0;
    std::string mimeType;
    std::string fileExtension;
    std::string url;
    double lastUsed = 0;  // seconds since the Unix epoch on the engine's clock

    VESTRA_PROPERTY_FIELDS(AssetMetadata, fileVersion, mimeType, fileExtension, url, lastUsed)
};

}  // namespace Vestra::Assets
