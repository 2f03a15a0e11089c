#pragma once
#include <string>
#include <vector>

#include "core/PropertyReader.h"

namespace Vestra::Localization {

// Where the editing tools fetch a sheet of translations from; carried, not read at run time.
struct TranslationsGoogleSheetCache {
    std::string translationsSheetUrl;
    std::string translationsSheetName;
    std::vector<std::string> languages;

    VESTRA_PROPERTY_FIELDS(TranslationsGoogleSheetCache, translationsSheetUrl, translationsSheetName, languages)
};

}  // namespace Vestra::Localization
