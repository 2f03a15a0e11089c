#pragma once
// Every component kind the salon's shipped content names: those up to idle_arcade and the salon's.
#include "salon/CounterComponents.h"
#include "salon/FloorComponents.h"
#include "salon/PlayerComponents.h"
#include "salon/SalonComponents.h"
#include "tests/idle_arcade/IdleArcadeKinds.h"

inline void RegisterKindsUpToSalon(Engine::ComponentRegistry& registry) {
    RegisterKindsUpToIdleArcade(registry);
    Tarvo::Tech::RegisterSalonComponents(registry);
    Tarvo::Tech::RegisterPlayerComponents(registry);
    Tarvo::Tech::RegisterFloorComponents(registry);
    Tarvo::Tech::RegisterCounterComponents(registry);
}
