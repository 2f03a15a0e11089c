/*
 * Sends each status read or write either to the configured store or to the platform's advertising
 * source, depending on the type. The constructor makes both through the type registry, and either
 * may end up null, so each method tests the pointer it needs. Changes reported by the source are
 * passed on through ConsentStatusChanged; writes to the store raise no event here.
 */
#include "privacy/ConsentStatusController.h"

#include "core/TypeRegistry.h"
#include "logging/Log.h"

namespace Vestra::Privacy {

ConsentStatusController::ConsentStatusController(const std::string& consentStatusDataTypeName,
                                                 const TypeRegistry& types) {
    m_Store = types.Create<IConsentStatusData>(consentStatusDataTypeName);
    if (!m_Store)
        Log::ErrorFormat("{0} could not create instance of '{1}'. Consent statuses won't be saved. Check '{2}'",
                         "ConsentStatusController", consentStatusDataTypeName, "ConsentConfigNode");
    auto sources = types.DerivedTypes<IAdvertisingIdentifierStatusData>();
    // The store is already made at this point, so returning early leaves the other types working.
    // The check also keeps front() below from reading an empty list.
    if (sources.empty()) {
        Log::WarningFormat("{0} could not find implementation of '{1}' for current platform. Status of "
                           "AdvertisingIdentifier consent will stay Unknown.",
                           "ConsentStatusController", "IAdvertisingIdentifierStatusData");
        return;
    }
    // Only the first type in the list is used; further sources would be ignored.
    m_AdvertisingIdentifier = types.Create<IAdvertisingIdentifierStatusData>(*sources.front());
    // The closure holds this, so the controller must stay at one address. Members are destroyed in
    // reverse order, which ends the subscription before the source and the event.
    if (m_AdvertisingIdentifier)
        m_AdvertisingIdentifierChanged = m_AdvertisingIdentifier->ConsentStatusChanged.Subscribe(
            [this](ConsentStatus status) { ConsentStatusChanged.Invoke(ConsentType::AdvertisingIdentifier, status); });
}

ConsentStatus ConsentStatusController::GetConsentStatus(ConsentType type) {
    // The comparison is exact: a mask that joins AdvertisingIdentifier with other types would go
    // to the store, so pass single types.
    if (type == ConsentType::AdvertisingIdentifier)
        return m_AdvertisingIdentifier ? m_AdvertisingIdentifier->GetConsentStatus() : ConsentStatus::Unknown;
    return m_Store ? m_Store->GetConsentStatus(type) : ConsentStatus::Unknown;
}

void ConsentStatusController::SetConsentStatus(ConsentType type, ConsentStatus status) {
    if (type == ConsentType::AdvertisingIdentifier) {
        if (m_AdvertisingIdentifier) m_AdvertisingIdentifier->SetConsentStatus(status);
        return;
    }
    if (m_Store) m_Store->SetConsentStatus(type, status);
}

void ConsentStatusController::SaveConsentStatuses(std::function<void(bool success)> done) {
    if (m_Store)
        m_Store->SaveConsentStatuses(std::move(done));
    else if (done)
        done(false);
}

// Chains the two waits, so done runs after both. It must not be empty, since without a store it is
// called directly.
void ConsentStatusController::WaitForInitialization(std::function<void()> done) {
    auto waitStore = [this, done = std::move(done)]() mutable {
        if (m_Store)
            m_Store->WaitForInitialization(std::move(done));
        else
            done();
    };
    if (m_AdvertisingIdentifier)
        m_AdvertisingIdentifier->WaitForInitialization(std::move(waitStore));
    else
        waitStore();
}

}  // namespace Vestra::Privacy
