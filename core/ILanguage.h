#pragma once
#include <string>

#include "core/CultureInfo.h"

namespace Vestra::Localization {

// One configured language as the localization service hands it out. Owned by the service and
// alive for its lifetime; compared by identity.
class ILanguage {
public:
    virtual ~ILanguage() = default;
    virtual const std::string& Name() const = 0;
    virtual const std::string& TranslatedName() const = 0;
    virtual bool RightToLeft() const = 0;
    // The language's locale, resolved and cached on first use (invariant when unknown).
    virtual const CultureInfo& GetCultureInfo() const = 0;
};

}  // namespace Vestra::Localization
