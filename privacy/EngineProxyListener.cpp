/*
 * Forwards the native answer message, unparsed, to the subscribers of its event.
 */
#include "privacy/EngineProxyListener.h"

namespace Vestra::Privacy {

void EngineProxyListener::Awake() {
    RegisterMessage(ANSWER_METHOD, [this](const std::string& argument) { AdvertisingIdentifierStatusReceived.Invoke(argument); });
}

}  // namespace Vestra::Privacy
