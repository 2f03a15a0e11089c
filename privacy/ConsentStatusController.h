#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/ConsentStatus.h"
#include "core/ConsentType.h"
#include "engine/core/Event.h"
#include "privacy/IAdvertisingIdentifierStatusData.h"
#include "privacy/IConsentStatusData.h"

namespace Vestra {
class TypeRegistry;
}

namespace Vestra::Privacy {

// Routes each consent type to where its status lives: AdvertisingIdentifier to the platform's
// source, every other type to the configured store. A missing store or source reads Unknown and
// ignores writes. Main thread only.
class ConsentStatusController {
public:
    // Makes the store named `consentStatusDataTypeName` and the platform's source through the
    // registry. An error thrown by the store's constructor reaches the caller.
    ConsentStatusController(const std::string& consentStatusDataTypeName, const TypeRegistry& types);

    ConsentStatus GetConsentStatus(ConsentType type);
    void SetConsentStatus(ConsentType type, ConsentStatus status);
    // Completes with the store's outcome (false without a store).
    void SaveConsentStatuses(std::function<void(bool success)> done);
    // The platform's source first, then the store.
    void WaitForInitialization(std::function<void()> done);

    bool HasStore() const { return m_Store != nullptr; }
    bool HasAdvertisingIdentifierSource() const { return m_AdvertisingIdentifier != nullptr; }

    // A single type's status changed on its own (the platform's source).
    ::Engine::Event<ConsentType, ConsentStatus> ConsentStatusChanged;

private:
    std::unique_ptr<IConsentStatusData> m_Store;
    std::unique_ptr<IAdvertisingIdentifierStatusData> m_AdvertisingIdentifier;
    ::Engine::Subscription m_AdvertisingIdentifierChanged;
};

}  // namespace Vestra::Privacy
