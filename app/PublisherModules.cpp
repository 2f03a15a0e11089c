#include "app/PublisherModules.h"

#include "app/FirebaseMessagingService.h"
#include "assets/AssetsService.h"
#include "core/AdvertisementsService.h"
#include "core/ApplicationMetadataService.h"
#include "core/Core.h"
#include "core/DataService.h"
#include "core/SceneHostService.h"
#include "core/SystemLocaleProvider.h"
#include "engine/core/Runtime.h"
#include "localization/LocalizationService.h"
#include "privacy/ConsentService.h"
#include "privacy/ConsentTypes.h"

namespace Salon {

namespace {

// Consent after the data service, which holds the statuses in the shipped configuration.
void InstallConsent(Vestra::Core& core) {
    Vestra::Privacy::RegisterConsentTypes(core.Types());
    core.Install<Vestra::Privacy::ConsentService>().As<Vestra::Privacy::IConsentService>();
}

// The legal addresses for the privacy popup, and the advertising identifier for whoever needs it.
void InstallMetadata(Vestra::Core& core) {
    core.Install<Vestra::Metadata::ApplicationMetadataService>();
    Vestra::Advertisements::AdvertisementsService::RegisterTypes(core.Types());
    core.Install<Vestra::Advertisements::AdvertisementsService>();
}

}  // namespace

Vestra::Core& StartPublisherModules(Engine::Runtime& runtime) {
    Vestra::Core& core = runtime.AddSystem<Vestra::Core>(runtime);
    core.Install<Vestra::Data::DataService>();
    core.Install<Vestra::SceneHostService>();
    // The push token for the attribution SDK's uninstall measurement.
    core.Install<FirebaseMessagingService>();
    InstallMetadata(core);
    // After the data service, which keeps the chosen language ("localeLang"), and before the
    // consent, whose privacy popup asks it for its texts.
    core.Install<Vestra::Localization::LocalizationService>().InitializeAfter<Vestra::Data::DataService>();
    InstallConsent(core);
    // Remote files and their cache; it cleans the cache at start, before anyone asks for a file.
    core.Install<Vestra::Assets::AssetsService>().As<Vestra::Assets::IAssetsService>();
    // Modules that come later (cross-promotion) install here, before the start below.
    // The device's language and region, fixed before any service reads them.
    Vestra::Metadata::SystemLocaleProvider::Initialize();
    core.Initialize();
    return core;
}

}  // namespace Salon
