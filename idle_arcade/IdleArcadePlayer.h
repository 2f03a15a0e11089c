#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Collider;
}

namespace Tarvo::Tech::IdleArcade {

// The player side of the floor: turns entering and leaving zone and trigger volumes into calls
// on the zone item or unlock trigger there.
class IdleArcadePlayer : public Engine::Component {
public:
    static constexpr int32_t kDefaultZoneTriggerLayer = 31;

    // The player's movement handler (its concrete type belongs to the salon's player).
    Engine::Ref<Engine::Component> m_MovementHandler;
    int32_t m_ZoneTriggerLayer = kDefaultZoneTriggerLayer;

    Engine::Component* MovementHandler() const { return m_MovementHandler.Get(); }

    void OnTriggerEnter(Engine::Collider& other) override { RouteZoneVolume(other, true); }
    void OnTriggerExit(Engine::Collider& other) override { RouteZoneVolume(other, false); }

protected:
    // For a player that overrides the trigger handlers and still wants the zones.
    void RouteZoneVolume(Engine::Collider& other, bool entering);
};

}  // namespace Tarvo::Tech::IdleArcade
