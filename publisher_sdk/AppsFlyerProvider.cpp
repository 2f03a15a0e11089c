/*
 * Starts the attribution SDK, waits a limited time for its answer, and passes the result on as
 * analytics properties, a stored preference and an event. Awake registers the message names;
 * Initialize then gives the SDK this object's name as receiver, starts it and begins the timeout.
 * An answer ends in onConversionDataSuccess or onConversionDataFail, and the timeout takes the
 * failure path. Both set m_HasConversionData before raising the event, and the timeout reads that
 * flag to see whether an answer came first.
 */
#include "publisher_sdk/AppsFlyerProvider.h"

#include <exception>

#include "core/Core.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/services/StorageService.h"
#include "engine/storage/Preferences.h"
#include "publisher_sdk/AppsFlyerBinding.h"
#include "publisher_sdk/FirebaseBinding.h"
#include "publisher_sdk/IFirebaseMessagingService.h"

namespace Quillon::HyperCasual {

namespace {

// A field's value as text: strings as they are, anything else as JSON.
std::string FieldText(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// The field when it is present and not null.
const nlohmann::json* Field(const std::map<std::string, nlohmann::json>& data, const char* key) {
    // A missing key and a JSON null both give nullptr, so callers need one test. The pointer leads
    // into the caller's map and is valid only while that map lives.
    auto it = data.find(key);
    return it == data.end() || it->second.is_null() ? nullptr : &it->second;
}

}  // namespace

void AppsFlyerProvider::Awake() {
    // These strings are the names the messages arrive under, so renaming a method must leave its
    // string alone. The handlers are virtual, so the lambdas reach a subclass's override.
    RegisterMessage("onConversionDataSuccess", [this](const std::string& a) { onConversionDataSuccess(a); });
    RegisterMessage("onConversionDataFail", [this](const std::string& a) { onConversionDataFail(a); });
    RegisterMessage("onAppOpenAttribution", [this](const std::string& a) { onAppOpenAttribution(a); });
    RegisterMessage("onAppOpenAttributionFailure", [this](const std::string& a) { onAppOpenAttributionFailure(a); });
    RegisterMessage("onInviteLinkGenerated", [this](const std::string& a) { onInviteLinkGenerated(a); });
    RegisterMessage("onInviteLinkGeneratedFailure", [this](const std::string& a) { onInviteLinkGeneratedFailure(a); });
    RegisterMessage("onOpenStoreLinkGenerated", [this](const std::string& a) { onOpenStoreLinkGenerated(a); });
}

void AppsFlyerProvider::Initialize(const std::string& appId, const std::string& devKey) {
    Engine::Log::Info("START APPS FLYER INITIALIZE ");
    // InitSDK takes the key first and the app id second, the reverse of this method's parameters.
    // Both are strings, so the compiler would not notice a swap.
    AppsFlyerBinding::InitSDK(devKey, appId, GetGameObject().Name());
    // Set before StartSDK, so the SDK already has the id when it starts. When no id has arrived
    // yet, the step is skipped and the start goes ahead without one.
    if (auto id = FirebaseBinding::GetAppInstanceId(); id && !id->empty()) AppsFlyerBinding::SetCustomerUserId(*id);
    AppsFlyerBinding::StartSDK();
    StartRoutine(ConversionTimeout());
    LinkUninstallToken();
    Engine::Log::Info("END APPS FLYER INITIALIZE ");
}

// The flag is stored whether or not the binding reaches the SDK, so HasGdprConsent reports the
// last value passed in, not the SDK's own state.
void AppsFlyerProvider::SetConsent(bool hasConsent) {
    hasGdprConsent = hasConsent;
    AppsFlyerBinding::SetConsent(hasConsent);
}

void AppsFlyerProvider::ChangeConsent(bool changeConsent) {
    hasGdprConsent = changeConsent;
    AppsFlyerBinding::SetConsent(changeConsent);
}

void AppsFlyerProvider::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                              const std::map<std::string, std::string>& parameters) {
    AppsFlyerBinding::AttributeAndOpenStore(appId, campaign, parameters);
}

void AppsFlyerProvider::SetUninstallToken(const std::string& token) { AppsFlyerBinding::UpdateServerUninstallToken(token); }

// Covers both orders of arrival: a token that is already known goes to the SDK at once, otherwise
// the first one to be announced does.
void AppsFlyerProvider::LinkUninstallToken() {
    auto* messaging = Vestra::Core::GetService<IFirebaseMessagingService>();
    if (!messaging) {
        Engine::Log::Debug("AppsFlyerProvider: no messaging service; no uninstall measurement");
        return;
    }
    const std::string token = messaging->PushToken();
    if (!token.empty()) {
        SetUninstallToken(token);
        return;
    }
    m_TokenReceived = messaging->TokenReceived.Subscribe([this](const std::string& received) {
        m_TokenReceived.Unsubscribe();  // one token is enough
        SetUninstallToken(received);
    });
}

Engine::Routine AppsFlyerProvider::ConversionTimeout() {
    // Real time, so that a paused game (time scale 0) still releases what waits for the data.
    co_await Engine::WaitForSecondsRealtime{CONVERSION_TIMEOUT_SECONDS};
    // Set by either handler, so an answer within the 10 s, good or bad, makes the timeout end
    // without effect.
    if (m_HasConversionData) co_return;
    Engine::EventJournal::Note("attribution_timeout");
    onConversionDataFail("timeout");
}

// For example, status "Non-organic" with media source "netA" and campaign "c1" sets ad_network and
// the preference to "netA", and campaign to "c1". Any other status, or a source that is missing,
// null or empty, gives "organic" in both places. Without af_status both keep their earlier values,
// while the campaign is still handled.
void AppsFlyerProvider::onConversionDataSuccess(const std::string& conversionData) {
    try {
        const auto data = AppsFlyerBinding::ConversionDataToMap(conversionData);
        if (const nlohmann::json* status = Field(data, "af_status")) {
            const nlohmann::json* source = Field(data, "media_source");
            // An empty media source names nobody: such an install counts as organic.
            if (*status == "Non-organic" && source && !FieldText(*source).empty()) {
                FirebaseBinding::SetProperty("ad_network", FieldText(*source));
                StoreAdSource(FieldText(*source));
            } else {
                FirebaseBinding::SetProperty("ad_network", "organic");
                StoreAdSource("organic");
            }
        }
        if (const nlohmann::json* campaign = Field(data, "campaign"))
            FirebaseBinding::SetProperty("campaign", FieldText(*campaign));
    } catch (const std::exception& e) {
        // Text that cannot be parsed is only logged: the flag and the event below must still
        // follow, or listeners would go on waiting for the data.
        Engine::Log::Warning("AppsFlyerProvider :: onConversionDataSuccess :: {}", e.what());
    }
    // Set before the event so that a listener asking HasConversionData gets true.
    m_HasConversionData = true;
    OnReceivedConversionData();
}

// Only the analytics property becomes "unknown". The preference is left alone, so a source stored
// earlier, even in a previous run, survives a failure or timeout.
void AppsFlyerProvider::onConversionDataFail(const std::string& error) {
    Engine::Log::Info("AppsFlyerProvider: no conversion data ({})", error);
    FirebaseBinding::SetProperty("ad_network", "unknown");
    m_HasConversionData = true;
    OnReceivedConversionData();
}

void AppsFlyerProvider::onAppOpenAttribution(const std::string& attributionData) {
    try {
        // Parsed only to warn about malformed text; the raw text is logged either way.
        AppsFlyerBinding::ConversionDataToMap(attributionData);
    } catch (const std::exception& e) {
        Engine::Log::Warning("AppsFlyerProvider :: onAppOpenAttribution :: {}", e.what());
    }
    Engine::Log::Info("onAppOpenAttribution: {}", attributionData);
}

void AppsFlyerProvider::onAppOpenAttributionFailure(const std::string& error) {
    Engine::Log::Info("onAppOpenAttributionFailure: {}", error);
}

void AppsFlyerProvider::onInviteLinkGenerated(const std::string& link) { Engine::Log::Info("onInviteLinkGenerated: {}", link); }

void AppsFlyerProvider::onInviteLinkGeneratedFailure(const std::string& error) {
    Engine::Log::Info("onInviteLinkGeneratedFailure: {}", error);
}

void AppsFlyerProvider::onOpenStoreLinkGenerated(const std::string& link) {
    Engine::Log::Info("onOpenStoreLinkGenerated: {}", link);
}

void AppsFlyerProvider::OnReceivedConversionData() { ReceivedConversionData.Invoke(); }

// Callers set the ad_network property first, so without a storage service only the preference is
// lost.
void AppsFlyerProvider::StoreAdSource(const std::string& source) {
    auto* storage = GetRuntime().GetSystem<Engine::StorageService>();
    if (!storage) {
        Engine::Log::Warning("AppsFlyerProvider: no preferences store; {} not kept", AD_SOURCE_KEY);
        return;
    }
    storage->GetPreferences().SetString(AD_SOURCE_KEY, source);
    storage->GetPreferences().Save();
}

}  // namespace Quillon::HyperCasual
