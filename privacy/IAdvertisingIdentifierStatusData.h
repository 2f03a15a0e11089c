#pragma once
#include <functional>

#include "core/ConsentStatus.h"
#include "engine/core/Event.h"

namespace Vestra::Privacy {

// The platform's source of the AdvertisingIdentifier status: it mirrors the device's
// limit-ad-tracking switch instead of asking the player. Main thread only.
class IAdvertisingIdentifierStatusData {
public:
    virtual ~IAdvertisingIdentifierStatusData() = default;

    ::Engine::Event<ConsentStatus> ConsentStatusChanged;

    // Completes, on the main thread, once the platform has answered.
    virtual void WaitForInitialization(std::function<void()> done) = 0;
    virtual ConsentStatus GetConsentStatus() = 0;
    virtual void SetConsentStatus(ConsentStatus status) = 0;
};

}  // namespace Vestra::Privacy
