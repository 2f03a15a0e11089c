/*
 * Mirrors the messaging system's push token into the service: the constructor copies the current
 * one, then a subscription stores each later token and raises TokenReceived.
 */
#include "app/FirebaseMessagingService.h"

#include "core/Core.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "platform/PushMessaging.h"

namespace Salon {

FirebaseMessagingService::FirebaseMessagingService(Vestra::Core& core) {
    auto* messaging = core.GetRuntime().GetSystem<Platform::PushMessaging>();
    if (!messaging) {
        Engine::Log::Warning("FirebaseMessagingService: no messaging stand-in; no push token will come");
        return;
    }
    // Copied without raising TokenReceived, so callers read an early token through PushToken().
    m_Token = messaging->Token();
    m_Arrived = messaging->TokenArrived.Subscribe([this](const std::string& token) {
        m_Token = token;
        TokenReceived.Invoke(token);
    });
}

}  // namespace Salon
