#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "idle_arcade/IUnlockItem.h"

namespace Tarvo::Tech::IdleArcade {

// One square of the salon floor. Its collider object also carries the walkable floor, so a
// tile counts for navigation only while it is open.
class MapTile : public IUnlockItem {
public:
    struct Neighbour {
        Engine::Ref<MapTile> Left, Right, Up, Down;
    };
    struct BoundaryRef {
        Engine::Ref<Engine::GameObject> LBoundary, RBoundary, UBoundary, DBoundary;
    };

    Engine::Ref<Engine::Collider> ItemCollider;
    Neighbour Neighbours;
    BoundaryRef BoundaryRefs;

protected:
    void OnHidden() override { SetColliderActive(false); }
    void OnAvailable() override { SetColliderActive(true); }
    void OnUnlock() override { SetColliderActive(true); }
    // An offered tile is not walkable yet.
    void OnAvailableForUnlock() override { SetColliderActive(false); }

private:
    void SetColliderActive(bool active) {
        if (!ItemCollider) return;
        // A collider on the tile's own object must not take the tile's trigger and label with it.
        if (&ItemCollider->GetGameObject() == &GetGameObject()) ItemCollider->SetEnabled(active);
        else SetObjectActive(&ItemCollider->GetGameObject(), active);
    }
};

}  // namespace Tarvo::Tech::IdleArcade
