#pragma once
#include <optional>
#include <string_view>

#include "core/CultureInfo.h"
#include "localization/SystemLanguage.h"

namespace Vestra::Localization {

// The device's language as an entry of the platform's language list.
class DeviceLanguage {
public:
    // From a locale: its language ("de" is German), with Chinese split by script or region
    // ("zh-Hans", "zh-CN": simplified; "zh-Hant", "zh-TW", "zh-HK": traditional). Unknown otherwise.
    static SystemLanguage FromCulture(const CultureInfo& culture);
    // The device's own, from the platform's locale.
    static SystemLanguage Current();
    // The identifier of a list number; none outside 0 to 42.
    static std::optional<std::string_view> Identifier(int number);
    static std::string_view Identifier(SystemLanguage language) { return kSystemLanguageNames[static_cast<size_t>(language)]; }
};

}  // namespace Vestra::Localization
