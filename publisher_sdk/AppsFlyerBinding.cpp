/*
 * Turns typed requests into string-argument calls on one static native class, and parses the SDK's
 * conversion text into a map. Every request goes through Call, which looks up the runtime's bridge
 * afresh, so nothing is kept between calls. Call ends bridge exceptions in the log, whereas
 * ConversionDataToMap throws to its caller, so code that parses needs its own try block.
 */
#include "publisher_sdk/AppsFlyerBinding.h"

#include <exception>
#include <stdexcept>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"

namespace Quillon::HyperCasual {

namespace {

// Starting from object() keeps an empty map a JSON object, where a default value would be null. A
// dump that fails also yields "{}", so the native side gets an object either way.
std::string ObjectText(const std::map<std::string, std::string>& entries) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : entries) object[key] = value;
    std::string error;
    return Engine::JsonText::Dump(object, error).value_or("{}");
}

}  // namespace

void AppsFlyerBinding::InitSDK(const std::string& devKey, const std::string& appId, const std::string& receiverObject) {
    Call("initSDK", {devKey, appId, receiverObject});
}

void AppsFlyerBinding::SetConsent(bool consent) { Call("setConsent", {consent ? "true" : "false"}); }

void AppsFlyerBinding::SetCustomerUserId(const std::string& id) { Call("setCustomerUserId", {id}); }

void AppsFlyerBinding::StartSDK() { Call("startSDK"); }

void AppsFlyerBinding::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                             const std::map<std::string, std::string>& parameters) {
    Call("attributeAndOpenStore", {appId, campaign, ObjectText(parameters)});
}

void AppsFlyerBinding::UpdateServerUninstallToken(const std::string& token) {
    Call("updateServerUninstallToken", {token});
}

// A dropped call and a failed one both come back as nullopt and end as "".
std::string AppsFlyerBinding::GetAppsFlyerId() { return Call("getDeviceId").value_or(""); }

void AppsFlyerBinding::SetAdditionalData(const std::map<std::string, std::string>& data) {
    Call("setAdditionalData", {ObjectText(data)});
}

std::map<std::string, nlohmann::json> AppsFlyerBinding::ConversionDataToMap(const std::string& text) {
    // Checked first so that oversized text is neither scanned nor parsed: 65536 bytes pass, 65537
    // throw.
    if (text.size() > MAX_CONVERSION_TEXT)
        throw std::invalid_argument("conversion data of " + std::to_string(text.size()) + " bytes is over the " +
                                    std::to_string(MAX_CONVERSION_TEXT) + "-byte limit");
    if (!Engine::JsonText::IsUtf8(text)) throw std::invalid_argument("conversion data is not UTF-8 text");
    std::string error;
    std::optional<nlohmann::json> parsed = Engine::JsonText::Parse(text, error);
    if (!parsed) throw std::invalid_argument("conversion data is not JSON: " + error);
    if (!parsed->is_object())
        throw std::invalid_argument(std::string("conversion data is a JSON ") + parsed->type_name() + ", not an object");
    std::map<std::string, nlohmann::json> fields;
    // The values can be moved out because parsed is local and is not read again.
    for (auto& [key, value] : parsed->items()) fields.emplace(key, std::move(value));
    return fields;
}

std::optional<std::string> AppsFlyerBinding::Call(const char* method, std::vector<std::string> args) {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    auto* bridge = runtime ? runtime->GetSystem<Engine::PlatformBridge>() : nullptr;
    if (!bridge) {
        Engine::Log::Warning("AppsFlyerBinding: no platform bridge; {}.{} dropped", NATIVE_CLASS, method);
        return std::nullopt;
    }
    // A failure here becomes nullopt, so the void requests above return normally even when nothing
    // reached the SDK.
    try {
        return bridge->CallStatic(NATIVE_CLASS, method, args);
    } catch (const std::exception& e) {
        Engine::Log::Error("AppsFlyerBinding: {}.{} failed: {}", NATIVE_CLASS, method, e.what());
        return std::nullopt;
    }
}

}  // namespace Quillon::HyperCasual
