#pragma once
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

struct MessagingSettings {
    // When the push service hands out the device's token.
    enum class Token { Now, Later, Never };
    Token token = Token::Now;
    double delaySeconds = 5;  // real seconds after start, for Later
};

// Desktop stand-in for the push-messaging service: the device's push token, kept per
// installation in the data directory, known at once, after a delay of real time, or never.
// Main thread only.
class PushMessaging : public Engine::System {
public:
    static constexpr const char* TOKEN_FILE = "messaging_push_token";

    explicit PushMessaging(Engine::Runtime& runtime, MessagingSettings settings = {});

    // "" until the token is known.
    const std::string& Token() const { return m_Token; }
    // Raised on the main thread when a token arrives later.
    Engine::Event<const std::string&> TokenArrived;

    void OnUpdate(Engine::Runtime& runtime) override;

private:
    void Receive();

    Engine::Runtime& m_Runtime;
    std::string m_Token;
    std::optional<double> m_Due;  // the engine's real time the token arrives
};

}  // namespace Platform
