#pragma once
#include <functional>
#include <thread>
#include <vector>

#include "privacy/IConsentStatusData.h"

namespace Engine {
class Preferences;
class StorageService;
}  // namespace Engine

namespace Vestra::Privacy {

// Statuses kept in the device's preferences store, under "consent_status_<type>".
class PreferencesConsentStatusData : public IConsentStatusData {
public:
    PreferencesConsentStatusData();
    // Waits for a save still reaching the disk.
    ~PreferencesConsentStatusData() override;
    PreferencesConsentStatusData(const PreferencesConsentStatusData&) = delete;
    PreferencesConsentStatusData& operator=(const PreferencesConsentStatusData&) = delete;

    void WaitForInitialization(std::function<void()> done) override { done(); }
    ConsentStatus GetConsentStatus(ConsentType type) override;
    void SetConsentStatus(ConsentType type, ConsentStatus status) override;
    // Saves the preferences store and completes, at a later frame, with whether the file reached
    // the disk; the frame never waits for it.
    void SaveConsentStatuses(std::function<void(bool success)> done) override;

private:
    static Engine::StorageService* Storage();

    std::vector<std::thread> m_Flushes;
};

}  // namespace Vestra::Privacy
