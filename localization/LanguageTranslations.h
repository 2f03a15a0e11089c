#pragma once
#include <string>
#include <vector>

#include "localization/TranslationKeyValue.h"

namespace Vestra::Localization {

// The texts of one language.
struct LanguageTranslations {
    std::string languageName;
    std::vector<TranslationKeyValue> translations;
};

}  // namespace Vestra::Localization
