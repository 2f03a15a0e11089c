#pragma once
#include "core/ConsentStatus.h"
#include "core/ConsentType.h"

namespace Vestra::Privacy {

// One single consent type and its status; copied, never shared.
struct ConsentState {
    ::Vestra::Privacy::ConsentType ConsentType = ::Vestra::Privacy::ConsentType::None;
    ::Vestra::Privacy::ConsentStatus ConsentStatus = ::Vestra::Privacy::ConsentStatus::Unknown;

    bool operator==(const ConsentState&) const = default;
};

}  // namespace Vestra::Privacy
