/*
 * Fills one component registry by calling the registration function of each folder in turn, with
 * the engine's first and idle_arcade's last. The kinds go into the registry the caller passes, and
 * nothing is kept here. Call it before loading a template, because a kind has to be registered
 * before a scene can name it.
 */
#pragma once
// Every component kind of the engine and of the folders up to idle_arcade, for test worlds that
// load shipped templates (the game's full list, app/GameComponents, is above this folder).
#include "engine/core/ComponentRegistry.h"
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
#include "screens/ScreensComponents.h"

// Inline because several test sources may include this header. A new registration function in one
// of these folders needs its include above and a call here.
inline void RegisterKindsUpToIdleArcade(Engine::ComponentRegistry& registry) {
    Engine::RegisterPhysicsComponents(registry);
    Engine::RegisterNavigationComponents(registry);
    Engine::RegisterUIComponents(registry);
    Engine::RegisterServiceComponents(registry);
    Tarvo::Tech::RegisterRegistryComponents(registry);
    Vestra::Localization::RegisterLocalizationComponents(registry);
    Tarvo::Tech::RegisterFoundationComponents(registry);
    Tarvo::Tech::RegisterMonetisationComponents(registry);
    Quillon::HyperCasual::RegisterPublisherSdkComponents(registry);
    Tarvo::Tech::RegisterScreensComponents(registry);
    Tarvo::Tech::IdleArcade::RegisterIdleArcadeComponents(registry);
    Tarvo::Tech::IdleArcade::RegisterUpgradeComponents(registry);
    Tarvo::Tech::IdleArcade::RegisterUpgradePanelComponents(registry);
}
