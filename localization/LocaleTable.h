#pragma once
#include <string>
#include <string_view>

#include "core/CultureInfo.h"

namespace Vestra::Localization {

// Locales for languages: the fallback tag of a language name, and whether a tag names a locale
// the platform (ICU) knows.
class LocaleTable {
public:
    // The fallback table's tag for a language name ("Turkish" gives "tr-TR"), compared ignoring
    // case; empty for a name the table lacks.
    static std::string_view FallbackTag(std::string_view languageName);
    // The locale of a tag in its canonical spelling ("en_us" gives "en-US"), or the invariant
    // locale for an empty tag, a malformed one, or a language or region ICU does not know.
    static CultureInfo Resolve(std::string_view tag);
};

}  // namespace Vestra::Localization
