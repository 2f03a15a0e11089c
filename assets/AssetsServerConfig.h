#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "core/PropertyReader.h"

namespace Vestra::Assets {

struct AssetsServerConfig {
    std::string url;  // the base address of the asset server

    VESTRA_PROPERTY_FIELDS(AssetsServerConfig, url)
};

}  // namespace Vestra::Assets
