#include "app/PublisherModules.h"

#include "app/FirebaseMessagingService.h"
#include "core/Core.h"
#include "core/DataService.h"
#include "core/SceneHostService.h"
#include "engine/core/Runtime.h"

namespace Salon {

Vestra::Core& StartPublisherModules(Engine::Runtime& runtime) {
    Vestra::Core& core = runtime.AddSystem<Vestra::Core>(runtime);
    core.Install<Vestra::Data::DataService>();
    core.Install<Vestra::SceneHostService>();
    // The push token for the attribution SDK's uninstall measurement.
    core.Install<FirebaseMessagingService>();
    // Modules that come later (consent, localization, remote assets, cross-promotion, application
    // metadata) install here, before the start below.
    core.Initialize();
    return core;
}

}  // namespace Salon
