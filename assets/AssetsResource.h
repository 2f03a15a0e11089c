/*
 * Describes one configured resource and the variants it comes in.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "assets/AssetsResourceVariant.h"
#include "core/PropertyReader.h"

namespace Vestra::Assets {

struct AssetsResource {
    std::string identifier;
    // AssetsService uses this only while variants is empty.
    AssetsResourceVariant defaultVariant;
    std::vector<AssetsResourceVariant> variants;

    VESTRA_PROPERTY_FIELDS(AssetsResource, identifier, defaultVariant, variants)
};

}  // namespace Vestra::Assets
