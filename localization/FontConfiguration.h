#pragma once
#include <string>
#include <vector>

#include "core/PropertyReader.h"

namespace Vestra::Localization {

// A font the labels may use: its line height offset and the languages it must not draw.
struct FontConfiguration {
    std::string fontName;
    float lineHeightOffset = 1.0f;
    std::vector<std::string> unsupportedLanguages;  // language names

    VESTRA_PROPERTY_FIELDS(FontConfiguration, fontName, lineHeightOffset, unsupportedLanguages)
};

}  // namespace Vestra::Localization
