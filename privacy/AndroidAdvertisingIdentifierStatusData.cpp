/*
 * Asks the platform whether ad tracking is limited and keeps the answer as a consent status in the
 * preferences store. A wait, or a read that finds no stored status, sends the request; the answer
 * is parsed, stored if it differs, announced, and then the queued waits run. Success, a bad answer
 * and a missing component all end in FinishRequest, so that no wait is left hanging.
 */
#include "privacy/AndroidAdvertisingIdentifierStatusData.h"


#include "core/Core.h"
#include "core/EngineProxyListener.h"
#include "engine/base/JsonText.h"
#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"
#include "logging/Log.h"
#include "privacy/ConsentStatusDataUtility.h"

namespace Vestra::Privacy {

namespace {

// Null without a current runtime or a storage service; callers test for it.
Engine::Preferences* DevicePreferences() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    auto* storage = runtime ? runtime->GetSystem<Engine::StorageService>() : nullptr;
    return storage ? &storage->GetPreferences() : nullptr;
}

const std::string& Key() {
    static const std::string key = ConsentStatusDataUtility::GetConsentStatusKey(ConsentType::AdvertisingIdentifier);
    return key;
}

}  // namespace

void AndroidAdvertisingIdentifierStatusData::WaitForInitialization(std::function<void()> done) {
    // Queued before the request is sent: with the component missing, SendRequest finishes at once
    // and runs the waits it finds here.
    m_Waits.push_back(std::move(done));
    if (m_RequestPending) return;
    // Set before SendRequest, which may clear it again before returning; set afterwards, it would
    // stay true and block later requests.
    m_RequestPending = true;
    SendRequest();
}

ConsentStatus AndroidAdvertisingIdentifierStatusData::GetConsentStatus() {
    Engine::Preferences* preferences = DevicePreferences();
    if (preferences && preferences->HasKey(Key())) return ConsentStatusFromNumber(preferences->GetInt(Key()));
    // Reads stop asking once the component is known to be missing; WaitForInitialization still
    // tries again.
    if (!m_RequestPending && !m_Unreachable) {
        m_RequestPending = true;
        SendRequest();
    }
    return ConsentStatus::Unknown;
}

void AndroidAdvertisingIdentifierStatusData::SetConsentStatus(ConsentStatus) {
    Log::Warning("You can't set advertising identifier consent status on Android. This action will have no effect!");
}

void AndroidAdvertisingIdentifierStatusData::SendRequest() {
    std::optional<Engine::Subscription> listening = Advertisements::EngineProxyListener::RequestAdvertisingInfo(
        LISTENER_OBJECT, [this](const std::string& argument) { OnStatusReceived(argument); });
    if (!listening) {
        // No time-out would ever end a wait on a component that is not there.
        if (!m_Unreachable)
            Log::ErrorFormat("{0}: '{1}' is not available on this platform. Status of AdvertisingIdentifier consent "
                             "will stay Unknown.",
                             "AndroidAdvertisingIdentifierStatusData", CLASS_NAME);
        m_Unreachable = true;
        FinishRequest();
        return;
    }
    m_Listening = std::move(*listening);
}

void AndroidAdvertisingIdentifierStatusData::OnStatusReceived(const std::string& argument) {
    std::string parseError;
    std::optional<nlohmann::json> answer = Engine::JsonText::Parse(argument, parseError);
    std::string error;
    if (!answer || !answer->is_object())
        error = "the answer is not a JSON object (" + (answer ? std::string("found ") + answer->type_name() : parseError) + ")";
    else if (auto e = answer->find("errorMessage"); e != answer->end() && e->is_string())
        error = e->get<std::string>();
    // An "errorMessage" that is absent, empty or not a string counts as no error.
    if (!error.empty()) {
        // An answer that could not read the device's setting is no consent either way.
        Log::WarningFormat("{0}: the platform could not determine the advertising identifier: {1}. Status of "
                           "AdvertisingIdentifier consent stays as it was.",
                           "AndroidAdvertisingIdentifierStatusData", error);
        FinishRequest();
        return;
    }
    auto limited = answer->find("isLimitTrackingEnabled");
    const bool limitTracking = limited != answer->end() && limited->is_boolean() && limited->get<bool>();
    auto id = answer->find("adId");
    const std::string adId = id != answer->end() && id->is_string() ? id->get<std::string>() : std::string();
    const std::string masked = Log::Mask(adId);
    Log::InfoFormat("{0}: advertising identifier {1}, limit ad tracking {2}", "AndroidAdvertisingIdentifierStatusData",
                    masked, limitTracking);
    const ConsentStatus status = limitTracking ? ConsentStatus::Denied : ConsentStatus::Granted;
    Engine::Preferences* preferences = DevicePreferences();
    const int stored = preferences ? preferences->GetInt(Key()) : 0;
    // An answer equal to the stored number neither writes nor raises the event. On a change the
    // store is written first, so a listener that calls GetConsentStatus reads the new value.
    if (stored != static_cast<int>(status)) {
        if (preferences) {
            preferences->SetInt(Key(), static_cast<int>(status));
            preferences->Save();
        }
        ConsentStatusChanged.Invoke(status);
    }
    FinishRequest();
}

void AndroidAdvertisingIdentifierStatusData::FinishRequest() {
    m_RequestPending = false;
    // The list is moved out and the flag cleared before the calls: a wait that calls
    // WaitForInitialization again starts a new request and does not grow the vector being walked.
    std::vector<std::function<void()>> waits = std::move(m_Waits);
    m_Waits.clear();
    for (auto& done : waits) done();
}

}  // namespace Vestra::Privacy
