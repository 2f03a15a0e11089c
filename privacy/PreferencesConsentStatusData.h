#pragma once
#include <functional>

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

    void WaitForInitialization(std::function<void()> done) override { done(); }
    ConsentStatus GetConsentStatus(ConsentType type) override;
    void SetConsentStatus(ConsentType type, ConsentStatus status) override;
    // Saves the preferences store and completes, at the next frame, with whether the file reached
    // the disk. The saving frame waits for the disk: answers change once or twice in a game's life,
    // and a wait on another thread could outlive the store's writer when the run ends.
    void SaveConsentStatuses(std::function<void(bool success)> done) override;

private:
    static Engine::StorageService* Storage();
};

}  // namespace Vestra::Privacy
