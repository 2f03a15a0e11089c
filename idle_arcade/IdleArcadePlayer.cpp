/*
 * Forwards a trigger event to what the touched volume stands for: the zone item its ZoneCollider
 * names, else a zone item on the volume itself, else an unlock trigger.
 */
#include "idle_arcade/IdleArcadePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "idle_arcade/IUnlockTrigger.h"
#include "idle_arcade/IZoneItem.h"
#include "idle_arcade/ZoneCollider.h"

namespace Tarvo::Tech::IdleArcade {

void IdleArcadePlayer::RouteZoneVolume(Engine::Collider& other, bool entering) {
    Engine::GameObject& volume = other.GetGameObject();
    if (volume.Layer() != m_ZoneTriggerLayer) return;
    IZoneItem* zone = nullptr;
    if (auto* marker = volume.GetComponent<ZoneCollider>()) zone = marker->ZoneItem();
    if (!zone) zone = volume.GetComponent<IZoneItem>();
    if (zone) {
        if (entering) zone->BeginZoneInteraction();
        else zone->EndZoneInteraction();
        // A zone takes the event alone; an unlock trigger on the same volume is not called.
        return;
    }
    if (auto* trigger = volume.GetComponent<IUnlockTrigger>()) {
        if (entering) trigger->StartUnlock();
        else trigger->EndUnlock();
    }
}

}  // namespace Tarvo::Tech::IdleArcade
