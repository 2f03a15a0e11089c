#pragma once
#include <functional>

#include "core/ConsentStatus.h"
#include "core/ConsentType.h"
#include "core/ConsentViewResult.h"
#include "engine/core/Event.h"

namespace Vestra::Privacy {

// The one authority on what the player consented to, looked up through the service registry.
// It lives with the framework (below the SDK and the privacy module) so that the SDK can ask and
// listen without knowing how consent is asked or stored. Main thread only.
class IConsentService {
public:
    // Called exactly once on the main thread, possibly before the asking call returns (a request
    // that fails at once).
    using ResultCallback = std::function<void(const ConsentViewResult&)>;

    virtual ~IConsentService() = default;

    // A single type's status changed through an answer or the platform (type, new status).
    ::Engine::Event<ConsentType, ConsentStatus> ConsentStatusChanged;

    // Only a single type is accepted; anything else answers Unknown with a warning.
    virtual ConsentStatus GetConsentStatus(ConsentType type) = 0;
    // Writes `status` for every single type in the mask; raises nothing and saves nothing.
    virtual void SetConsentStatus(ConsentType types, ConsentStatus status) = 0;
    // Shows the configured views for the types, one after another, and applies the answers.
    virtual void AskForConsentAsync(ConsentType types, ResultCallback done) = 0;
    // Shows the view that lets the player review every consent.
    virtual void OpenConsentManagementAsync(ResultCallback done) = 0;
};

}  // namespace Vestra::Privacy
