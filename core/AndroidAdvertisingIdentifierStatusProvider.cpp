/*
 * Turns one platform answer about the advertising identifier into a status for the waiting
 * callers. The request registers OnStatusReceived as the listener's callback, and the JSON text
 * that arrives there is checked and passed on through the base class's Complete. Each way out of a
 * request ends in Complete, with a null status when there is no usable answer.
 */
#include "core/AndroidAdvertisingIdentifierStatusProvider.h"

#include <memory>

#include "core/AdvertisingIdentifierStatus.h"
#include "core/Core.h"
#include "core/EngineProxyListener.h"
#include "engine/base/JsonText.h"
#include "logging/Log.h"

namespace Vestra::Advertisements {

void AndroidAdvertisingIdentifierStatusProvider::RequestAdvertisingIdentifierStatus() {
    std::optional<::Engine::Subscription> listening = EngineProxyListener::RequestAdvertisingInfo(
        LISTENER_OBJECT, [this](const std::string& argument) { OnStatusReceived(argument); });
    if (!listening) {
        // Nothing would ever answer: the waiters hear none now instead of waiting for ever.
        Log::ErrorFormat("{0}: '{1}' is not available on this platform.", "AndroidAdvertisingIdentifierStatusProvider",
                         CLASS_NAME);
        Complete(nullptr);
        return;
    }
    // The callback captures this, so the subscription is held as a member; a later request
    // replaces it.
    m_Listening = std::move(*listening);
}

void AndroidAdvertisingIdentifierStatusProvider::OnStatusReceived(const std::string& argument) {
    std::string parseError;
    const std::optional<nlohmann::json> answer = ::Engine::JsonText::Parse(argument, parseError);
    // Reads one text field, giving none for unparsed JSON, a non-object, an absent key or a value
    // that is not a string.
    const auto text = [&](const char* key) -> std::optional<std::string> {
        if (!answer || !answer->is_object()) return std::nullopt;
        auto it = answer->find(key);
        if (it == answer->end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    const std::optional<std::string> identifier = text("adId"), error = text("errorMessage");
    // Presence is what counts, not content: an answer with an empty 'adId' and a filled
    // 'errorMessage' still becomes a status that carries the error.
    if (!identifier || !error) {
        Log::WarningFormat("{0}: the platform's answer holds no 'adId' and 'errorMessage' texts; no status",
                           "AndroidAdvertisingIdentifierStatusProvider");
        Complete(nullptr);
        return;
    }
    // The limit-tracking flag is the consent's business, not this status's.
    Complete(std::make_shared<const AdvertisingIdentifierStatus>(*identifier, *error, true));
}

}  // namespace Vestra::Advertisements
