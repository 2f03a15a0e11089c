/*
 * Forwards analytics requests as string arguments to one static native class through Call, which
 * reports a dropped or failed call only in the log. Two methods do more: GetAppInstanceId reads
 * the id FirebaseManager holds without a native call, and LogEventOnce consults the preferences
 * before it sends.
 */
#include "publisher_sdk/FirebaseBinding.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/StorageService.h"
#include "publisher_sdk/FirebaseManager.h"

namespace Quillon::HyperCasual {

std::optional<std::string> FirebaseBinding::GetAppInstanceId() {
    std::string id = FirebaseManager::AppInstanceId();
    // FirebaseManager marks a missing id by an empty string; callers here get nullopt instead.
    if (id.empty()) return std::nullopt;
    return id;
}

void FirebaseBinding::LogEvent(const std::string& name) { Call("logEvent", {name}); }

// Values keep their JSON types, so a parameter "level" of 3 travels as {"level":3}. Strings must
// be UTF-8: dump throws on others, before Call and its try block are reached.
void FirebaseBinding::LogEvent(const std::string& name, const std::map<std::string, nlohmann::json>& parameters) {
    nlohmann::json bundle = nlohmann::json::object();
    for (const auto& [key, value] : parameters) bundle[key] = value;
    Call("logEvent", {name, bundle.dump()});
}

void FirebaseBinding::LogEventOnce(const std::string& name) {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    auto* storage = runtime ? runtime->GetSystem<Engine::StorageService>() : nullptr;
    if (!storage) {
        Engine::Log::Warning("FirebaseBinding: no preferences store; one-time event '{}' dropped", name);
        return;
    }
    Engine::Preferences& prefs = storage->GetPreferences();
    const std::string key = TrackedKey(name);
    if (prefs.GetInt(key, 0) != 0) return;
    // Marked and saved before sending, so the event goes out at most once: if Call then drops it,
    // later calls still return early. For the name "install" the key is "event_install_tracked".
    prefs.SetInt(key, 1);
    prefs.Save();
    LogEvent(name);
}

void FirebaseBinding::SetConsent(bool consent) { Call("setConsent", {consent ? "true" : "false"}); }

void FirebaseBinding::SetProperty(const std::string& name, const std::string& value) {
    Call("setUserProperty", {name, value});
}

void FirebaseBinding::RequestAppInstanceId() { Call("getAppInstanceId"); }

void FirebaseBinding::RequestFirebaseInstallationAuthToken() { Call("getFirebaseInstallationAuthToken"); }

void FirebaseBinding::Call(const char* method, std::vector<std::string> args) {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    auto* bridge = runtime ? runtime->GetSystem<Engine::PlatformBridge>() : nullptr;
    if (!bridge) {
        Engine::Log::Warning("FirebaseBinding: no platform bridge; {}.{} dropped", NATIVE_CLASS, method);
        return;
    }
    // Exceptions stop here, so a failing analytics call does not interrupt the code that reported
    // the event.
    try {
        bridge->CallStatic(NATIVE_CLASS, method, args);
    } catch (const std::exception& e) {
        Engine::Log::Error("FirebaseBinding: {}.{} failed: {}", NATIVE_CLASS, method, e.what());
    }
}

}  // namespace Quillon::HyperCasual
