#include "core/AndroidAdvertisingIdentifierStatusProvider.h"

#include <charconv>
#include <memory>

#include "core/AdvertisingIdentifierStatus.h"
#include "core/AdvertisingIdentifierStatusListener.h"
#include "core/Core.h"
#include "engine/base/JsonText.h"
#include "engine/services/PlatformBridge.h"
#include "logging/Log.h"

namespace Vestra::Advertisements {

void AndroidAdvertisingIdentifierStatusProvider::RequestAdvertisingIdentifierStatus() {
    Core* core = Core::Current();
    ::Engine::PlatformBridge* bridge = core ? core->NativeProxies().Bridge() : nullptr;
    const std::optional<std::string> instance =
        bridge ? bridge->CallStatic(CLASS_NAME, "getInstance") : std::optional<std::string>();
    int handle = 0;
    if (instance) std::from_chars(instance->data(), instance->data() + instance->size(), handle);
    if (handle <= 0) {
        // Nothing would ever answer: the waiters hear none now instead of waiting for ever.
        Log::ErrorFormat("{0}: '{1}' is not available on this platform.", "AndroidAdvertisingIdentifierStatusProvider",
                         CLASS_NAME);
        Complete(nullptr);
        return;
    }
    auto& listener = core->NativeProxies().GetOrAddNativeProxy<AdvertisingIdentifierStatusListener>(LISTENER_OBJECT);
    m_Listening = listener.StatusReceived.Subscribe([this](const std::string& argument) { OnStatusReceived(argument); });
    bridge->CallInstance(handle, "setEngineProxyListener", {LISTENER_OBJECT});
    bridge->CallInstance(handle, "determineAdvertisingInfo");
}

void AndroidAdvertisingIdentifierStatusProvider::OnStatusReceived(const std::string& argument) {
    std::string parseError;
    const std::optional<nlohmann::json> answer = ::Engine::JsonText::Parse(argument, parseError);
    const auto text = [&](const char* key) -> std::optional<std::string> {
        if (!answer || !answer->is_object()) return std::nullopt;
        auto it = answer->find(key);
        if (it == answer->end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    const std::optional<std::string> identifier = text("adId"), error = text("errorMessage");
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
