#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tarvo::Tech::IdleArcade {

class IZoneItem;

// Marks a zone's collider object and names the zone item it belongs to.
class ZoneCollider : public Engine::Component {
public:
    Engine::Ref<IZoneItem> m_ZoneItem;

    IZoneItem* ZoneItem() const { return m_ZoneItem.Get(); }
};

}  // namespace Tarvo::Tech::IdleArcade
