#pragma once
#include <string>

namespace Vestra::Localization {

// One translated text by its key.
struct TranslationKeyValue {
    std::string key;
    std::string value;
};

}  // namespace Vestra::Localization
