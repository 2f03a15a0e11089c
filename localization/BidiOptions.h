#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "core/PropertyReader.h"

namespace Vestra::Localization {

// FriBidi's options, the resource "Localization/nbidi": its tables are built into the library,
// so the resource holds only how to use them.
struct BidiOptions {
    static constexpr const char* RESOURCE = "Localization/nbidi";

    bool shaping = true;    // Arabic contextual forms and the lam-alef ligatures
    bool mirroring = true;  // brackets and the like mirrored inside right-to-left runs
    std::string unicodeVersion = "10.0.0";  // the tables expected; another one is warned about

    VESTRA_PROPERTY_FIELDS(BidiOptions, shaping, mirroring, unicodeVersion)
};

}  // namespace Vestra::Localization
