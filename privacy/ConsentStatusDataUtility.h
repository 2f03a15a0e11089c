#pragma once
#include <string>

#include "core/ConsentType.h"

namespace Vestra::Privacy {

// The storage keys of the statuses, shared by every store.
class ConsentStatusDataUtility {
public:
    static constexpr const char* KEY_PREFIX = "consent_status_";

    // "consent_status_" + the single type's member name ("consent_status_Analytics").
    static std::string GetConsentStatusKey(ConsentType type);
};

}  // namespace Vestra::Privacy
