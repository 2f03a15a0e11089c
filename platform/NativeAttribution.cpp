/*
 * Serves the attribution calls that reach the platform bridge under CLASS_NAME. The calls are
 * noted in the journal and work on one State; what the service would learn goes through Share,
 * which needs consent, and replies go through Send to the receiver. initSDK must come first,
 * because it names that receiver and startSDK is ignored without one. Starting and consent, in
 * either order, arm a single conversion answer, which OnUpdate delivers when its time has come.
 */
#include "platform/NativeAttribution.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/services/PlatformBridge.h"
#include "platform/AddressOpener.h"
#include "platform/AnalyticsStore.h"
#include "platform/InstallationId.h"

namespace Platform {

namespace {

using nlohmann::json;

// Returns a reference, so a missing argument needs an empty string that outlives the call. Callers
// cannot tell it from an argument given as empty.
const std::string& Arg(const Engine::PlatformArgs& args, size_t index) {
    static const std::string kNone;
    return index < args.size() ? args[index] : kNone;
}

// A given JSON text as a value; other text as a string (with bad UTF-8 replaced).
json TextValue(const std::string& text) {
    std::string error;
    // Text such as {"a":1} is stored as an object, while a bare word fails to parse and is kept as
    // a string.
    if (std::optional<json> parsed = Engine::JsonText::Parse(text, error)) return std::move(*parsed);
    if (Engine::JsonText::IsUtf8(text)) return text;
    return json::parse(*Engine::JsonText::Dump(json(text), error));
}

json OrNull(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }

}  // namespace

// Owned by the system through a shared pointer and reached by the bridge's callbacks through weak
// ones. Nothing here is locked, so the calls and OnUpdate must run on one thread.
struct NativeAttribution::State {
    Engine::Runtime& runtime;
    AttributionSettings settings;
    // Needed beside the weak pointers: a call in progress keeps the State in being, and this makes
    // further calls return empty once the system is destroyed.
    bool alive = true;
    bool consent = false;  // nothing is shared until the game says it may be
    // An empty receiver means that initSDK has not named one yet.
    std::string appId, receiver, customerUserId;
    bool started = false;
    bool requested = false;  // the conversion request went out (it is answered once)
    std::optional<double> answerDue;  // the engine's real time of the answer

    State(Engine::Runtime& rt, AttributionSettings s) : runtime(rt), settings(std::move(s)) {}

    void Note(const char* method) {
        Engine::EventJournal::Note("attribution_call", [&] { return json{{"method", method}, {"shared", consent}}; });
    }

    // What the service would be told; kept only while consent allows.
    void Share(const char* name, const json& parameters) {
        // Dropped, not queued: what is reported before consent does not appear once consent is
        // given.
        if (!consent) {
            Engine::Log::Debug("{}: no consent; '{}' is not shared", CLASS_NAME, name);
            return;
        }
        auto* store = runtime.GetSystem<AnalyticsStore>();
        std::string error;
        std::optional<std::string> text = Engine::JsonText::Dump(parameters, error);
        if (!text) Engine::Log::Warning("{}: '{}' cannot be written ({}); its details are left out", CLASS_NAME, name, error);
        // If the parameters could not be written, the event is still recorded, with an empty
        // object.
        if (store) store->Record(SERVICE, name, text.value_or("{}"));
    }

    // Start uses this directly, so the journal shows getDeviceId only when that call came over the
    // bridge.
    std::string DeviceId() { return InstallationId::ReadOrCreate(runtime, DEVICE_ID_FILE, 32); }

    std::string GetDeviceId() {
        Note("getDeviceId");
        return DeviceId();
    }

    void Send(const char* method, const std::string& argument) {
        Engine::EventJournal::Note("attribution_callback", [&] { return json{{"method", method}}; });
        if (receiver.empty()) {
            Engine::Log::Warning("{}: not initialised, so '{}' has no receiver; dropped", CLASS_NAME, method);
            return;
        }
        if (auto* bridge = runtime.GetSystem<Engine::PlatformBridge>())
            bridge->SendMessageFromPlatform(receiver, method, argument);
    }

    // The conversion request leaves once started with consent; its answer comes after the delay.
    void RequestConversion() {
        // Start and SetConsent both call this, and whichever supplies the last missing condition
        // gets past the test. With the clock at 10 and a delay of 2, the answer falls due at 12.
        if (!started || !consent || requested) return;
        // Set before the None test, so that outcome also uses up the one request.
        requested = true;
        if (settings.conversion == AttributionSettings::Conversion::None) return;
        answerDue = runtime.GetClock().RealtimeSinceStartup() + settings.delaySeconds;
        Engine::EventJournal::Note("attribution_conversion_due", [&] { return json{{"seconds", settings.delaySeconds}}; });
    }

    void Answer() {
        // Reset first, or OnUpdate would answer again on the next update.
        answerDue.reset();
        using Conversion = AttributionSettings::Conversion;
        if (settings.conversion == Conversion::Fail) {
            Send("onConversionDataFail", settings.error);
            return;
        }
        json data = settings.conversion == Conversion::NonOrganic
                        ? json{{"af_status", "Non-organic"},
                               {"media_source", OrNull(settings.mediaSource)},
                               {"campaign", OrNull(settings.campaign)}}
                        : json{{"af_status", "Organic"}, {"af_message", "organic install"}};
        std::string error;
        Send("onConversionDataSuccess", *Engine::JsonText::Dump(data, error));
    }

    std::string Init(const Engine::PlatformArgs& args) {
        Note("initSDK");
        // Only a warning; the values are still taken.
        if (Arg(args, 0).empty() || Arg(args, 1).empty())
            Engine::Log::Warning("{}.initSDK: the dev key or the app id is empty", CLASS_NAME);
        appId = Arg(args, 1);
        receiver = Arg(args, 2);
        Share("init", json{{"app_id", appId}});
        return {};
    }

    std::string SetConsent(const Engine::PlatformArgs& args) {
        // Only the exact text "true" grants consent; a missing argument or "1" withdraws it.
        // Assigned before Note so that the journal entry shows the new value.
        consent = Arg(args, 0) == "true";
        Note("setConsent");
        RequestConversion();
        return {};
    }

    std::string SetCustomerUserId(const Engine::PlatformArgs& args) {
        Note("setCustomerUserId");
        customerUserId = Arg(args, 0);
        Share("customer_user_id", json{{"id", customerUserId}});
        return {};
    }

    std::string Start() {
        Note("startSDK");
        if (receiver.empty()) {
            Engine::Log::Warning("{}.startSDK before initSDK; ignored", CLASS_NAME);
            return {};
        }
        if (started) return {};
        started = true;
        Share("start", json{{"app_id", appId}, {"device_id", DeviceId()}, {"customer_user_id", OrNull(customerUserId)}});
        RequestConversion();
        return {};
    }

    std::string AttributeAndOpenStore(const Engine::PlatformArgs& args) {
        Note("attributeAndOpenStore");
        const std::string link = "market://details?id=" + Arg(args, 0);
        Share("open_store_click", json{{"app_id", Arg(args, 0)}, {"campaign", Arg(args, 1)}, {"parameters", TextValue(Arg(args, 2))}});
        // Consent governs only the record above; the link is sent and opened either way.
        Send("onOpenStoreLinkGenerated", link);
        if (auto* opener = runtime.GetSystem<AddressOpener>())
            opener->Open(link);
        else
            Engine::Log::Warning("{}: no address opener; {} is not opened", CLASS_NAME, link);
        return {};
    }

    std::string UpdateUninstallToken(const Engine::PlatformArgs& args) {
        Note("updateServerUninstallToken");
        Share("uninstall_token", json{{"token", Arg(args, 0)}});
        return {};
    }

    std::string SetAdditionalData(const Engine::PlatformArgs& args) {
        Note("setAdditionalData");
        // The given value is the whole record, without a wrapping key as in the other calls.
        Share("additional_data", TextValue(Arg(args, 0)));
        return {};
    }
};

NativeAttribution::NativeAttribution(Engine::Runtime& runtime, AttributionSettings settings)
    : m_State(std::make_shared<State>(runtime, std::move(settings))) {
    auto* bridge = runtime.GetSystem<Engine::PlatformBridge>();
    if (!bridge) {
        Engine::Log::Warning("{}: no platform bridge to register with", CLASS_NAME);
        return;
    }
    // The bridge may outlive this system: a call after it is gone answers nothing.
    std::weak_ptr<State> weak = m_State;
    // Wraps a member function for the bridge. The inner lambda copies weak and call, because it
    // may run after this constructor has returned; locking keeps the State alive for the length of
    // the call.
    auto method = [weak](std::string (State::*call)(const Engine::PlatformArgs&)) {
        return [weak, call](const Engine::PlatformArgs& args) {
            auto state = weak.lock();
            return state && state->alive ? ((*state).*call)(args) : std::string();
        };
    };
    // The same for members that take no arguments; what the bridge passes is ignored.
    auto plain = [weak](std::string (State::*call)()) {
        return [weak, call](const Engine::PlatformArgs&) {
            auto state = weak.lock();
            return state && state->alive ? ((*state).*call)() : std::string();
        };
    };
    bridge->RegisterStatic(CLASS_NAME, "initSDK", method(&State::Init));
    bridge->RegisterStatic(CLASS_NAME, "setConsent", method(&State::SetConsent));
    bridge->RegisterStatic(CLASS_NAME, "setCustomerUserId", method(&State::SetCustomerUserId));
    bridge->RegisterStatic(CLASS_NAME, "startSDK", plain(&State::Start));
    bridge->RegisterStatic(CLASS_NAME, "attributeAndOpenStore", method(&State::AttributeAndOpenStore));
    bridge->RegisterStatic(CLASS_NAME, "updateServerUninstallToken", method(&State::UpdateUninstallToken));
    bridge->RegisterStatic(CLASS_NAME, "setAdditionalData", method(&State::SetAdditionalData));
    bridge->RegisterStatic(CLASS_NAME, "getDeviceId", plain(&State::GetDeviceId));
}

NativeAttribution::~NativeAttribution() { m_State->alive = false; }

bool NativeAttribution::HasConsent() const { return m_State->consent; }
bool NativeAttribution::Started() const { return m_State->started; }

void NativeAttribution::OnUpdate(Engine::Runtime& runtime) {
    // answerDue holds a value only between the request and its answer, so other updates stop at
    // the first test.
    if (m_State->answerDue && runtime.GetClock().RealtimeSinceStartup() >= *m_State->answerDue) m_State->Answer();
}

}  // namespace Platform
