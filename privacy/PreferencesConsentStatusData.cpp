#include "privacy/PreferencesConsentStatusData.h"

#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"
#include "logging/Log.h"
#include "privacy/ConsentStatusDataUtility.h"

namespace Vestra::Privacy {

PreferencesConsentStatusData::PreferencesConsentStatusData() {
    if (!Storage())
        Log::Error("PreferencesConsentStatusData: this runtime has no preferences store; consent statuses read "
                   "Unknown and are not kept");
}

PreferencesConsentStatusData::~PreferencesConsentStatusData() {
    for (auto& flush : m_Flushes) flush.join();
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
        if (done) done(false);
        return;
    }
    storage->GetPreferences().Save();
    // The writer thread puts the snapshot on disk; a thread of ours waits for it and hands the
    // outcome back to the main thread of this run.
    Engine::StorageWriter& writer = storage->Writer();
    ::Engine::MainThreadQueue::Handle mainThread = Engine::Runtime::CurrentMainThread();
    m_Flushes.emplace_back([&writer, mainThread, done = std::move(done)]() mutable {
        const bool written = writer.Flush();
        if (done) mainThread.Post([done = std::move(done), written] { done(written); });
    });
}

}  // namespace Vestra::Privacy
