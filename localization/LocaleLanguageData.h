#pragma once
#include "localization/LanguageTranslations.h"

namespace Vestra::Localization {

// One language's texts under their other name.
struct LocaleLanguageData : LanguageTranslations {};

}  // namespace Vestra::Localization
