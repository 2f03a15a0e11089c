#pragma once
#include <string>

#include "engine/core/Event.h"

namespace Quillon::HyperCasual {

// The push-messaging service, looked up in the service registry: the device's push token, which
// may arrive after start (or never). Main thread only.
class IFirebaseMessagingService {
public:
    virtual ~IFirebaseMessagingService() = default;
    // "" until the token is known.
    virtual std::string PushToken() const = 0;
    ::Engine::Event<const std::string&> TokenReceived;
};

}  // namespace Quillon::HyperCasual
