#pragma once
#include "engine/core/Ref.h"
#include "idle_arcade/IUnlockItem.h"

namespace Tarvo::Tech::IdleArcade {

class ZoneCollider;

// An unlockable spot that reacts to the player standing in its zone collider.
class IZoneItem : public IUnlockItem {
public:
    Engine::Ref<ZoneCollider> m_ZoneCollider;

    virtual void BeginZoneInteraction() = 0;
    virtual void EndZoneInteraction() = 0;

protected:
    void OnHidden() override;
    void OnAvailable() override { SetZoneColliderActive(true); }
    void OnUnlock() override { SetZoneColliderActive(true); }
    void OnAvailableForUnlock() override { SetZoneColliderActive(false); }

private:
    void SetZoneColliderActive(bool active);
};

}  // namespace Tarvo::Tech::IdleArcade
