#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/IAdvertisingIdentifierStatus.h"

namespace Vestra::Advertisements {

// Asks the platform for the advertising identifier, one request at a time: callers that ask while
// a request is out wait for the same answer, and the next call after it asks again. A platform
// subclass sends the request and hands its answer to Complete. Main thread.
class AdvertisingIdentifierStatusProvider {
public:
    // The status, or none when the platform could not say.
    using Status = std::shared_ptr<const IAdvertisingIdentifierStatus>;
    using Callback = std::function<void(const Status&)>;

    virtual ~AdvertisingIdentifierStatusProvider() = default;

    void GetAdvertisingIdentifierStatusAsync(Callback done);
    bool IsGettingAdvertisingIdentifierStatus() const { return isGettingAdvertisingIdentifierStatus; }

protected:
    // Sends the platform request; its answer (or none) goes to Complete, now or later.
    virtual void RequestAdvertisingIdentifierStatus() = 0;
    // Every waiter of the request in progress hears `status`; the in-progress mark clears first.
    void Complete(const Status& status);

private:
    bool isGettingAdvertisingIdentifierStatus = false;
    std::vector<Callback> m_Waiting;  // the completion of the request in progress
};

}  // namespace Vestra::Advertisements
