#pragma once
#include <functional>

#include "core/ConsentStatus.h"
#include "core/ConsentType.h"

namespace Vestra::Privacy {

// Where the statuses of every type but AdvertisingIdentifier are kept. Main thread only; every
// callback is called once on the main thread.
class IConsentStatusData {
public:
    virtual ~IConsentStatusData() = default;
    // Completes once the store can be read.
    virtual void WaitForInitialization(std::function<void()> done) = 0;
    virtual ConsentStatus GetConsentStatus(ConsentType type) = 0;
    virtual void SetConsentStatus(ConsentType type, ConsentStatus status) = 0;
    // Completes with whether the statuses reached the disk.
    virtual void SaveConsentStatuses(std::function<void(bool success)> done) = 0;
};

}  // namespace Vestra::Privacy
