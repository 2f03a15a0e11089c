#pragma once
#include <memory>

#include "core/AdvertisingIdentifierStatusProvider.h"
#include "core/CoreService.h"
#include "core/IAdvertisementsService.h"

namespace Vestra {
class Core;
class TypeRegistry;
}  // namespace Vestra

namespace Vestra::Advertisements {

// Answers the advertising identifier through the platform's provider: the first registered type
// deriving from AdvertisingIdentifierStatusProvider, made when the service is.
class AdvertisementsService : public CoreService, public IAdvertisementsService {
public:
    using ServiceIdentifyingType = IAdvertisementsService;

    explicit AdvertisementsService(Core& core);

    // Puts the providers of this program in the type registry.
    static void RegisterTypes(TypeRegistry& types);

    void GetAdvertisingIdentifierStatusAsync(Callback done) override;

    const AdvertisingIdentifierStatusProvider* Provider() const { return m_Provider.get(); }

private:
    std::unique_ptr<AdvertisingIdentifierStatusProvider> m_Provider;
};

}  // namespace Vestra::Advertisements
