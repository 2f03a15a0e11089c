/*
 * Turns a message sent to a named scene object into an event, and starts the platform call whose
 * answer that message carries.
 */
#include "core/EngineProxyListener.h"

#include <charconv>

#include "core/Core.h"
#include "engine/services/PlatformBridge.h"

namespace Vestra::Advertisements {

void EngineProxyListener::Awake() {
    RegisterMessage(ANSWER_METHOD, [this](const std::string& argument) { AdvertisingIdentifierStatusReceived.Invoke(argument); });
}

std::optional<::Engine::Subscription> EngineProxyListener::RequestAdvertisingInfo(
    const char* listenerObject, std::function<void(const std::string&)> onAnswer) {
    Core* core = Core::Current();
    ::Engine::PlatformBridge* bridge = core ? core->NativeProxies().Bridge() : nullptr;
    const std::optional<std::string> instance =
        bridge ? bridge->CallStatic(COMPONENT_CLASS, "getInstance") : std::optional<std::string>();
    // Missing, non-numeric or out-of-range text leaves 0 and ends in none, as a null core or
    // bridge does; "17" gives handle 17.
    int handle = 0;
    if (instance) std::from_chars(instance->data(), instance->data() + instance->size(), handle);
    if (handle <= 0) return std::nullopt;
    // The subscription comes before determineAdvertisingInfo, so even an immediate answer finds
    // onAnswer.
    auto& listener = core->NativeProxies().GetOrAddNativeProxy<EngineProxyListener>(listenerObject);
    ::Engine::Subscription listening = listener.AdvertisingIdentifierStatusReceived.Subscribe(std::move(onAnswer));
    bridge->CallInstance(handle, "setEngineProxyListener", {listenerObject});
    bridge->CallInstance(handle, "determineAdvertisingInfo");
    return listening;
}

}  // namespace Vestra::Advertisements
