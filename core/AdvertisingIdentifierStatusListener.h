#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vestra::Advertisements {

// The native proxy that stands for the listener object a phone's advertising component answers:
// its answer arrives as a message to this named scene object, on the main thread.
class AdvertisingIdentifierStatusListener : public ::Engine::Component {
public:
    static constexpr const char* INTERFACE_NAME = "com.vestra.advertisements.EngineProxyListener";
    static constexpr const char* ANSWER_METHOD = "onAdvertisingIdentifierStatusReceived";

    void Awake() override;

    // The answer's JSON text {"adId", "errorMessage", "isLimitTrackingEnabled"}.
    ::Engine::Event<const std::string&> StatusReceived;
};

}  // namespace Vestra::Advertisements
