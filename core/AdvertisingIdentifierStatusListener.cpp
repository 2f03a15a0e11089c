/*
 * Once Awake has registered the handler, passes each answer's text unparsed to StatusReceived.
 */
#include "core/AdvertisingIdentifierStatusListener.h"

namespace Vestra::Advertisements {

void AdvertisingIdentifierStatusListener::Awake() {
    RegisterMessage(ANSWER_METHOD, [this](const std::string& argument) { StatusReceived.Invoke(argument); });
}

}  // namespace Vestra::Advertisements
