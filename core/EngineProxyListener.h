#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vestra::Advertisements {

// The native proxy that stands for the listener object a phone's advertising-identifier component
// answers (the consent's source and the advertisements provider each name their own object): the
// answer arrives as a message to that scene object, on the main thread.
class EngineProxyListener : public ::Engine::Component {
public:
    static constexpr const char* INTERFACE_NAME = "com.vestra.advertisements.EngineProxyListener";
    static constexpr const char* ANSWER_METHOD = "onAdvertisingIdentifierStatusReceived";
    static constexpr const char* COMPONENT_CLASS = "com.vestra.advertisements.NativeAdvertisements";

    // Asks the platform's component to determine the advertising info, its answer going to
    // `onAnswer` through the listener object `listenerObject`: the subscription to keep while
    // waiting, or none when the component is not there (nothing would ever answer).
    static std::optional<::Engine::Subscription> RequestAdvertisingInfo(const char* listenerObject,
                                                                        std::function<void(const std::string&)> onAnswer);

    void Awake() override;

    // The answer's JSON text {"adId", "errorMessage", "isLimitTrackingEnabled"}.
    ::Engine::Event<const std::string&> AdvertisingIdentifierStatusReceived;
};

}  // namespace Vestra::Advertisements
