/*
 * Gives the desktop build a push token, read or created through InstallationId in the constructor,
 * after a delay, or not at all. For the delayed case the constructor sets m_Due, OnUpdate polls
 * it, and Receive fetches the token and raises TokenArrived.
 */
#include "platform/PushMessaging.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "platform/InstallationId.h"

namespace Platform {

PushMessaging::PushMessaging(Engine::Runtime& runtime, MessagingSettings settings) : m_Runtime(runtime) {
    using Token = MessagingSettings::Token;
    if (settings.token == Token::Now) {
        // TokenArrived stays silent here, so callers read Token() after construction.
        m_Token = InstallationId::ReadOrCreate(runtime, TOKEN_FILE, 64);
    } else if (settings.token == Token::Later) {
        m_Due = runtime.GetClock().RealtimeSinceStartup() + settings.delaySeconds;
        Engine::EventJournal::Note("push_token_due", [&] { return nlohmann::json{{"seconds", settings.delaySeconds}}; });
    }
}

void PushMessaging::OnUpdate(Engine::Runtime& runtime) {
    if (m_Due && runtime.GetClock().RealtimeSinceStartup() >= *m_Due) Receive();
}

void PushMessaging::Receive() {
    // Cleared first, so later updates do not receive the token again.
    m_Due.reset();
    m_Token = InstallationId::ReadOrCreate(m_Runtime, TOKEN_FILE, 64);
    Engine::EventJournal::Note("push_token_received");
    TokenArrived.Invoke(m_Token);
}

}  // namespace Platform
