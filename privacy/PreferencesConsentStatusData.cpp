/*
 * Stores consent statuses as integers in the engine's preferences. Every operation fetches the
 * storage service afresh through Storage, and without it reads give Unknown, writes do nothing and
 * saves report false.
 */
#include "privacy/PreferencesConsentStatusData.h"

#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"
#include "logging/Log.h"
#include "privacy/ConsentStatusDataUtility.h"

namespace Vestra::Privacy {

PreferencesConsentStatusData::PreferencesConsentStatusData() {
    // Logged once here, because the other methods handle a missing store silently.
    if (!Storage())
        Log::Error("PreferencesConsentStatusData: this runtime has no preferences store; consent statuses read "
                   "Unknown and are not kept");
}

Engine::StorageService* PreferencesConsentStatusData::Storage() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? runtime->GetSystem<Engine::StorageService>() : nullptr;
}

ConsentStatus PreferencesConsentStatusData::GetConsentStatus(ConsentType type) {
    Engine::StorageService* storage = Storage();
    if (!storage) return ConsentStatus::Unknown;
    return ConsentStatusFromNumber(storage->GetPreferences().GetInt(ConsentStatusDataUtility::GetConsentStatusKey(type)));
}

void PreferencesConsentStatusData::SetConsentStatus(ConsentType type, ConsentStatus status) {
    if (Engine::StorageService* storage = Storage())
        storage->GetPreferences().SetInt(ConsentStatusDataUtility::GetConsentStatusKey(type), static_cast<int>(status));
}

void PreferencesConsentStatusData::SaveConsentStatuses(std::function<void(bool success)> done) {
    Engine::StorageService* storage = Storage();
    if (!storage) {
        // This failure is reported before the method returns, unlike the normal path, which posts
        // the callback.
        if (done) done(false);
        return;
    }
    // The result is taken now and carried by value, so the posted callback reports this flush and
    // not a later one.
    const bool written = storage->GetPreferences().Flush();
    // Current() is not null here, since the storage was obtained from that same runtime.
    if (done) Engine::Runtime::Current()->MainThread().Post([done = std::move(done), written] { done(written); });
}

}  // namespace Vestra::Privacy
