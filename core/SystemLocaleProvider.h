#pragma once
#include <string>

#include "core/CultureInfo.h"

namespace Vestra::Metadata {

// The device's language and region, fixed once at application start from the platform's default
// locale. Until then the locale is the invariant one and the region the process's. Per run.
class SystemLocaleProvider {
public:
    // Asks the platform ("java.util.Locale") once; later calls keep the first answer.
    static void Initialize();
    static ::Vestra::CultureInfo CultureInfo();
    // The region's two-letter code ("DE"); empty when unknown.
    static std::string RegionInfo();
    // Sets both, for tests and for a start that already knows them.
    static void Set(::Vestra::CultureInfo culture, std::string region);
};

}  // namespace Vestra::Metadata
