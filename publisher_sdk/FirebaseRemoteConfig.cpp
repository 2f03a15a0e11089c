/*
 * Keeps a map of remote parameters in step with a native plug-in. Calls go out through the
 * platform bridge on an integer handle, and the answers come back as messages tied to handlers in
 * Awake. A fetch answer carries no values: its handler reads the list back over the bridge, parses
 * it, swaps it in and raises one event for the outcome. ConfigJsonReceiver is the other path, with
 * the values inside the message. Flags and events live per run, while the map and the handle
 * belong to the component.
 */
#include "publisher_sdk/FirebaseRemoteConfig.h"

#include "engine/base/JsonText.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <set>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"

namespace Quillon::HyperCasual {

namespace {

// A JSON string keeps its text without the quotes; anything else keeps its JSON text.
std::string PlainText(const nlohmann::json& value) {
    // The JSON string "on" gives on, the number 5 gives 5, and an array gives its JSON text, such
    // as [1,2].
    return value.is_string() ? value.get<std::string>() : value.dump();
}

Engine::PlatformBridge* Bridge(Engine::Runtime& runtime) { return runtime.GetSystem<Engine::PlatformBridge>(); }

}  // namespace

void FirebaseRemoteConfig::Initialize() {
    // The flag goes up when initialisation is asked for, before the plug-in has answered and even
    // when no component exists. Success is told by the initialised event instead.
    if (ClassState* s = State()) s->initialized = true;
    if (FirebaseRemoteConfig* self = Instance()) self->_Initialize(MINIMUM_FETCH_INTERVAL);
}

void FirebaseRemoteConfig::TestMode() {
    // An interval of 0 replaces MINIMUM_FETCH_INTERVAL, and the initialized flag is left alone.
    if (FirebaseRemoteConfig* self = Instance()) self->_Initialize(0);
}

void FirebaseRemoteConfig::FetchFirebaseRemoteConfig() {
    if (FirebaseRemoteConfig* self = Instance()) self->_FetchRemoteConfig();
}

std::string FirebaseRemoteConfig::GetValueForKey(std::string_view key) {
    FirebaseRemoteConfig* self = Instance();
    if (!self) return {};
    auto it = self->m_RemoteConfigs.find(std::string(key));
    // Empty text stands for an unknown key, a null value and a missing component alike, so a
    // caller can't tell these apart.
    return it == self->m_RemoteConfigs.end() ? std::string() : it->second;
}

void FirebaseRemoteConfig::Awake() {
    OwnState().instance = *this;
    RegisterMessage("OnInitializeSucceeded", [this](const std::string&) { OnInitializeSucceeded(); });
    RegisterMessage("ConfigInitialized", [this](const std::string& msg) { ConfigInitialized(msg); });
    RegisterMessage("OnInitializeFailed", [this](const std::string&) { OnInitializeFailed(); });
    RegisterMessage("ConfigLoadFailed", [this](const std::string& msg) { ConfigLoadFailed(msg); });
    RegisterMessage("OnFetchFailed", [this](const std::string&) { OnFetchFailed(); });
    RegisterMessage("OnFetchSucceeded", [this](const std::string&) { OnFetchSucceeded(); });
    RegisterMessage("OnForceFetchSucceeded", [this](const std::string&) { OnForceFetchSucceeded(); });
    RegisterMessage("ConfigJsonReceiver", [this](const std::string& json) { ConfigJsonReceiver(json); });
}

void FirebaseRemoteConfig::OnDestroy() {
    if (m_RemoteConfigJava != 0) {
        if (auto* bridge = Bridge(GetRuntime())) bridge->DestroyInstance(m_RemoteConfigJava);
        m_RemoteConfigJava = 0;
    }
    // The shared reference is cleared only while it still points here: Awake of a newer component
    // overwrites it, and that one must stay reachable.
    if (OwnState().instance.Get() == this) OwnState().instance = nullptr;
}

bool FirebaseRemoteConfig::IsHmsOnly() {
    // The cache sits in the per-run state, so the bridge is asked at most once per run, even
    // across components. An exception, a missing answer or any text other than "true" is cached as
    // false.
    std::optional<bool>& cached = OwnState().hmsOnly;
    if (!cached) {
        std::optional<std::string> answer;
        if (auto* bridge = Bridge(GetRuntime())) {
            try {
                answer = bridge->CallStatic(ANDROID_UTILS_CLASS, "isHmsOnly");
            } catch (const std::exception& e) {
                Engine::Log::Warning("FirebaseRemoteConfig: {}.isHmsOnly failed: {}", ANDROID_UTILS_CLASS, e.what());
            }
        }
        cached = answer && *answer == "true";
    }
    return *cached;
}

void FirebaseRemoteConfig::_Initialize(int minimumFetchInterval) {
    if (IsHmsOnly()) return;
    auto* bridge = Bridge(GetRuntime());
    if (!bridge) {
        Engine::Log::Error("FirebaseRemoteConfig: no platform bridge; {} not initialised", NATIVE_CLASS);
        return;
    }
    try {
        // A repeated call keeps the existing native object and only sends it initialize again with
        // the new interval, so one component never holds two handles.
        if (m_RemoteConfigJava == 0) m_RemoteConfigJava = bridge->CreateInstance(NATIVE_CLASS);
        if (m_RemoteConfigJava == 0) {
            Engine::Log::Error("FirebaseRemoteConfig: native class {} is missing; remote values stay empty",
                               NATIVE_CLASS);
            return;
        }
        bridge->CallInstance(m_RemoteConfigJava, "initialize", {std::to_string(minimumFetchInterval)});
    } catch (const std::exception& e) {
        Engine::Log::Error("FirebaseRemoteConfig: initialising {} failed: {}", NATIVE_CLASS, e.what());
    }
}

void FirebaseRemoteConfig::_FetchRemoteConfig() {
    if (IsHmsOnly()) return;
    auto* bridge = Bridge(GetRuntime());
    // The handle stays 0 until _Initialize has created the native object. A fetch before that ends
    // here with a log line and no event.
    if (!bridge || m_RemoteConfigJava == 0) {
        Engine::Log::Warning("FirebaseRemoteConfig: fetch before the plug-in was initialised; ignored");
        return;
    }
    try {
        bridge->CallInstance(m_RemoteConfigJava, "fetch");
    } catch (const std::exception& e) {
        Engine::Log::Error("FirebaseRemoteConfig: fetch on {} failed: {}", NATIVE_CLASS, e.what());
    }
}

// Both success messages raise the same event, so a listener that must act once has to unsubscribe
// itself.
void FirebaseRemoteConfig::OnInitializeSucceeded() { Initialized(); }
void FirebaseRemoteConfig::ConfigInitialized(const std::string&) { Initialized(); }
// A failed initialisation is reported as a failed fetch: fetched becomes true and the fetch-failed
// event fires.
void FirebaseRemoteConfig::OnInitializeFailed() { FetchFailed(); }

void FirebaseRemoteConfig::ConfigLoadFailed(const std::string& msg) {
    if (!msg.empty()) Engine::Log::Warning("FirebaseRemoteConfig: load failed: {}", msg);
    FetchFailed();
}

void FirebaseRemoteConfig::OnFetchFailed() { FetchFailed(); }

void FirebaseRemoteConfig::OnFetchSucceeded() {
    if (GetRemoteConfigData())
        FetchSucceeded();
    else
        FetchFailed();
}

void FirebaseRemoteConfig::OnForceFetchSucceeded() {
    // Differs from OnFetchSucceeded only in the success event; a read that fails raises the same
    // failed event in both.
    if (GetRemoteConfigData())
        ForceFetchSucceeded();
    else
        FetchFailed();
}

void FirebaseRemoteConfig::ConfigJsonReceiver(const std::string& json) {
    // Empty text leaves the map as it is and still counts as a success, whereas "{}" swaps in an
    // empty map.
    if (!json.empty()) {
        std::string error;
        auto fresh = ParseObject(json, error);
        if (!fresh) {
            Engine::Log::Error("FirebaseRemoteConfig: ConfigJsonReceiver: {}; previous values kept", error);
            FetchFailed();
            return;
        }
        m_RemoteConfigs.swap(*fresh);
    }
    FetchSucceeded();
}

bool FirebaseRemoteConfig::GetRemoteConfigData() {
    auto* bridge = Bridge(GetRuntime());
    std::optional<std::string> list;
    if (bridge && m_RemoteConfigJava != 0) {
        try {
            list = bridge->CallInstance(m_RemoteConfigJava, "getRemoteConfigs");
        } catch (const std::exception& e) {
            Engine::Log::Error("FirebaseRemoteConfig: getRemoteConfigs failed: {}; previous values kept", e.what());
            return false;
        }
    }
    // No list here means that the bridge or the handle was missing or that the call gave no
    // answer; an exception has already returned above.
    if (!list) {
        Engine::Log::Error("FirebaseRemoteConfig: getRemoteConfigs gave no list; previous values kept");
        return false;
    }
    std::string error;
    auto fresh = ParseList(*list, error);
    if (!fresh) {
        Engine::Log::Error("FirebaseRemoteConfig: getRemoteConfigs: {}; previous values kept", error);
        return false;
    }
    m_RemoteConfigs.swap(*fresh);
    return true;
}

// For [{"key":"a","value":5},{"key":"b"}] the result is a = "5" and b = "", since a missing or
// null value reads as empty text. One bad entry rejects the whole list.
std::optional<std::map<std::string, std::string>> FirebaseRemoteConfig::ParseList(const std::string& text,
                                                                                 std::string& error) {
    std::string reason;
    std::optional<nlohmann::json> parsed = Engine::JsonText::Parse(text, reason);
    if (!parsed || !parsed->is_array()) {
        error = !parsed                ? "the list is not JSON (" + reason + ")"
                : parsed->is_null()    ? "the list is null"
                                       : "the list is not a JSON array";
        return std::nullopt;
    }
    const nlohmann::json& list = *parsed;
    std::map<std::string, std::string> fresh;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        auto key = entry.is_object() ? entry.find("key") : entry.end();
        // The order of these tests matters: key may be dereferenced only after the entry is known
        // to be an object and the search has not ended at end().
        if (!entry.is_object() || key == entry.end() || !key->is_string()) {
            error = "entry " + std::to_string(i) + " has no text \"key\"";
            return std::nullopt;
        }
        auto value = entry.find("value");
        std::string valueText = (value == entry.end() || value->is_null()) ? std::string() : PlainText(*value);
        // emplace leaves an existing key untouched and reports false, which is how a repeat is
        // noticed.
        if (!fresh.emplace(key->get<std::string>(), std::move(valueText)).second) {
            error = "key \"" + key->get<std::string>() + "\" appears twice";
            return std::nullopt;
        }
    }
    return fresh;
}

std::optional<std::map<std::string, std::string>> FirebaseRemoteConfig::ParseObject(const std::string& text,
                                                                                   std::string& error) {
    std::set<std::string> seen;
    std::string repeated;
    Engine::JsonText::Options options;
    // The parsed object holds each key once, so repeats have to be caught while parsing. Depth 1
    // limits the check to the outer object: {"a":1,"b":{"a":2}} passes, {"a":1,"a":2} is refused.
    // The first repeat found is the one reported.
    options.observe = [&](int depth, nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        if (depth == 1 && event == nlohmann::json::parse_event_t::key && parsed.is_string() &&
            !seen.insert(parsed.get<std::string>()).second && repeated.empty())
            repeated = parsed.get<std::string>();
    };
    std::string reason;
    std::optional<nlohmann::json> parsed = Engine::JsonText::Parse(text, reason, options);
    if (!parsed || !parsed->is_object()) {
        error = parsed ? "the text is not a JSON object" : "the text is not JSON (" + reason + ")";
        return std::nullopt;
    }
    nlohmann::json& object = *parsed;
    if (!repeated.empty()) {
        error = "key \"" + repeated + "\" appears twice";
        return std::nullopt;
    }
    std::map<std::string, std::string> fresh;
    for (auto& [key, value] : object.items()) fresh[key] = value.is_null() ? std::string() : PlainText(value);
    return fresh;
}

void FirebaseRemoteConfig::FetchSucceeded() {
    // Flags are set before the event, so a listener that asks FirebaseConfigReady() sees true.
    OwnState().ready = true;
    OwnState().fetched = true;
    OwnState().fetchedSuccessful.Invoke();
}

void FirebaseRemoteConfig::ForceFetchSucceeded() {
    OwnState().ready = true;
    OwnState().fetched = true;
    OwnState().forceFetchedSuccessful.Invoke();
}

void FirebaseRemoteConfig::FetchFailed() {
    // ready is not touched: values from an earlier success stay usable after a later failure,
    // while fetched only says that some outcome has arrived.
    OwnState().fetched = true;
    OwnState().fetchedFail.Invoke();
}

void FirebaseRemoteConfig::Initialized() { OwnState().initializedSuccessful.Invoke(); }

}  // namespace Quillon::HyperCasual
