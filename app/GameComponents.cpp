/*
 * Fills one component registry by handing it to the registration function of each engine and game
 * module in turn. The engine's physics, navigation, UI and service kinds go in first, then those
 * of the publisher modules and the game. Nothing is kept here; the registry passed in holds the
 * result.
 */
#include "app/GameComponents.h"

#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/services/ServiceComponents.h"
#include "engine/ui/UIComponents.h"
#include "foundation/FoundationComponents.h"
#include "foundation/RegistryComponents.h"
#include "idle_arcade/IdleArcadeComponents.h"
#include "idle_arcade/UpgradeComponents.h"
#include "idle_arcade/UpgradePanelComponents.h"
#include "localization/LocalizationComponents.h"
#include "monetisation/MonetisationComponents.h"
#include "publisher_sdk/PublisherSdkComponents.h"
#include "salon/CounterComponents.h"
#include "salon/FloorComponents.h"
#include "salon/PlayerComponents.h"
#include "salon/SalonComponents.h"
#include "screens/ScreensComponents.h"

namespace Tarvo::Tech {

// CreateEngine calls this as its last step when gameComponents is set, so the kinds are known
// before RunHeadless loads a scene. A module that gains its own registration function needs a call
// here too.
void RegisterGameComponents(Engine::ComponentRegistry& registry) {
    Engine::RegisterPhysicsComponents(registry);
    Engine::RegisterNavigationComponents(registry);
    Engine::RegisterUIComponents(registry);
    Engine::RegisterServiceComponents(registry);
    RegisterRegistryComponents(registry);
    RegisterFoundationComponents(registry);
    Vestra::Localization::RegisterLocalizationComponents(registry);
    RegisterMonetisationComponents(registry);
    Quillon::HyperCasual::RegisterPublisherSdkComponents(registry);
    RegisterSalonComponents(registry);
    RegisterScreensComponents(registry);
    IdleArcade::RegisterIdleArcadeComponents(registry);
    IdleArcade::RegisterUpgradeComponents(registry);
    IdleArcade::RegisterUpgradePanelComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterFloorComponents(registry);
    RegisterCounterComponents(registry);
}

}  // namespace Tarvo::Tech
