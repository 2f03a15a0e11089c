#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vestra::Privacy {

// The native proxy the platform's advertising-identifier component answers: a named scene object
// stands for the listener object a phone would hand over, so the answer arrives as a message.
class EngineProxyListener : public ::Engine::Component {
public:
    static constexpr const char* INTERFACE_NAME = "com.vestra.advertisements.EngineProxyListener";
    static constexpr const char* ANSWER_METHOD = "onAdvertisingIdentifierStatusReceived";

    void Awake() override;

    // The answer's JSON text {"adId", "errorMessage", "isLimitTrackingEnabled"}, on the main thread.
    ::Engine::Event<const std::string&> AdvertisingIdentifierStatusReceived;
};

}  // namespace Vestra::Privacy
