#pragma once
#include <functional>
#include <memory>

#include "core/IAdvertisingIdentifierStatus.h"

namespace Vestra::Advertisements {

// The device's advertising identifier, for modules that need it. Main thread.
class IAdvertisementsService {
public:
    using Callback = std::function<void(const std::shared_ptr<const IAdvertisingIdentifierStatus>&)>;

    virtual ~IAdvertisementsService() = default;
    // Completes with the platform's status, or none when there is no way to ask.
    virtual void GetAdvertisingIdentifierStatusAsync(Callback done) = 0;
};

}  // namespace Vestra::Advertisements
