/*
 * Answers requests for the advertising identifier through a provider picked from the type
 * registry. RegisterTypes has to run before the constructor, which looks up the registered
 * implementations and creates one. If that fails the service still exists, and later requests get
 * a null answer.
 */
#include "core/AdvertisementsService.h"

#include "core/AndroidAdvertisingIdentifierStatusProvider.h"
#include "core/Core.h"
#include "core/TypeRegistry.h"
#include "logging/Log.h"

namespace Vestra::Advertisements {

void AdvertisementsService::RegisterTypes(TypeRegistry& types) {
    types.Register<AdvertisingIdentifierStatusProvider>();
    // Derives is what lets the constructor find this type through its base.
    types.Register<AndroidAdvertisingIdentifierStatusProvider>().Derives<AdvertisingIdentifierStatusProvider>();
}

AdvertisementsService::AdvertisementsService(Core& core) {
    const std::vector<const TypeInfo*> providers = core.Types().DerivedTypes<AdvertisingIdentifierStatusProvider>();
    if (providers.empty()) {
        Log::Error("Unable to create AdvertisingIdentifierStatusProvider. Implementation not found.");
        return;
    }
    // Only the first match is tried; there is no fallback to another if it fails.
    const TypeInfo& type = *providers.front();
    try {
        m_Provider = core.Types().Create<AdvertisingIdentifierStatusProvider>(type);
    } catch (const std::exception&) {
        m_Provider.reset();  // reported below, as a creation that gave no provider
    }
    if (!m_Provider)
        Log::ErrorFormat("Failed to create AdvertisingIdentifierStatusProvider. Could not create instance of type {0}.",
                         type.Name());
}

void AdvertisementsService::GetAdvertisingIdentifierStatusAsync(Callback done) {
    if (!m_Provider) {
        Log::Error("Cannot perform GetAdvertisingIdentifierStatusAsync. Advertising identifier status provider does "
                   "not exist.");
        // Called at once, so the caller is not left waiting; callbacks must therefore accept null.
        if (done) done(nullptr);
        return;
    }
    m_Provider->GetAdvertisingIdentifierStatusAsync(std::move(done));
}

}  // namespace Vestra::Advertisements
