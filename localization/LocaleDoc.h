#pragma once
#include "localization/TranslationsGoogleSheetCache.h"

namespace Vestra::Localization {

// A translation sheet's address under its other name.
struct LocaleDoc : TranslationsGoogleSheetCache {};

}  // namespace Vestra::Localization
