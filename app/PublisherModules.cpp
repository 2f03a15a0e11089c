#include "app/PublisherModules.h"

#include "app/FirebaseMessagingService.h"
#include "core/Core.h"
#include "core/DataService.h"
#include "core/SceneHostService.h"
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

}  // namespace

Vestra::Core& StartPublisherModules(Engine::Runtime& runtime) {
    Vestra::Core& core = runtime.AddSystem<Vestra::Core>(runtime);
    core.Install<Vestra::Data::DataService>();
    core.Install<Vestra::SceneHostService>();
    // The push token for the attribution SDK's uninstall measurement.
    core.Install<FirebaseMessagingService>();
    InstallConsent(core);
    // After the data service, which keeps the chosen language ("localeLang").
    core.Install<Vestra::Localization::LocalizationService>().InitializeAfter<Vestra::Data::DataService>();
    // Modules that come later (remote assets, cross-promotion, application
    // metadata) install here, before the start below.
    core.Initialize();
    return core;
}

}  // namespace Salon
