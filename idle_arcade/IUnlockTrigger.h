#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tarvo::Tech::IdleArcade {

class IUnlockItem;
class UnlockUI;

// What unlocks items: the player enters it (StartUnlock), leaves it (EndUnlock), and it fires.
class IUnlockTrigger : public Engine::Component {
public:
    std::vector<Engine::Ref<IUnlockItem>> ItemsToUnlock;
    int32_t ItemId = 0;
    Engine::Ref<::Tarvo::Tech::IdleArcade::UnlockUI> UnlockUI;
    int32_t BaseUnlockCost = 0;

    bool HasTrigerredUnlock() const { return m_HasTrigerredUnlock; }

    virtual void StartUnlock() = 0;
    virtual void EndUnlock() = 0;
    // Unlocks every item in order, then has the walkable surface rebuilt.
    void TriggerUnlock();

protected:
    // After the items are open: the place to make the purchase durable.
    virtual void OnUnlockTriggered() {}

    bool m_HasTrigerredUnlock = false;
};

}  // namespace Tarvo::Tech::IdleArcade
