#pragma once
#include <string>

#include "core/CoreService.h"
#include "engine/core/Event.h"
#include "publisher_sdk/IFirebaseMessagingService.h"

namespace Vestra {
class Core;
}

namespace Salon {

// The messaging service of the service registry on the desktop: the push token of the platform's
// messaging stand-in (Platform::PushMessaging), known at start, later, or never.
class FirebaseMessagingService : public Vestra::CoreService, public Quillon::HyperCasual::IFirebaseMessagingService {
public:
    using ServiceIdentifyingType = Quillon::HyperCasual::IFirebaseMessagingService;

    explicit FirebaseMessagingService(Vestra::Core& core);

    std::string PushToken() const override { return m_Token; }

private:
    std::string m_Token;
    Engine::Subscription m_Arrived;
};

}  // namespace Salon
