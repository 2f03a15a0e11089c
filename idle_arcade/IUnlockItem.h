#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Tarvo::Tech::IdleArcade {

class IUnlockTrigger;
class IZoneItem;
class UnlockUI;

// Anything on the floor that can be locked, offered for a price and unlocked.
class IUnlockItem : public Engine::Component {
public:
    enum class State : int32_t { HIDDEN = 0, AVAILABLE = 1, AVAILABLE_FOR_UNLOCK = 2 };

    int32_t ItemId = 0;
    Engine::Ref<IUnlockTrigger> UnlockTrigger;
    Engine::Ref<::Tarvo::Tech::IdleArcade::UnlockUI> UnlockUI;
    Engine::Ref<Engine::GameObject> DisplayObject;
    // The scene's value is the initial state of a new game.
    State m_CurrentState = State::HIDDEN;
    std::vector<Engine::Ref<IUnlockItem>> DependentItemsToNotifyOnUnlock;
    std::vector<Engine::Ref<IZoneItem>> ZoneItems;
    // Raised before the new state is stored: listeners read `newState`, not CurrentState().
    Engine::Event<IUnlockItem&, State, State> OnStateChange;
    // A zone item that only MapManager::ManualUnlock opens.
    bool ZoneManualUnlock = false;
    float m_RevealDuration = 0.35f;

    State CurrentState() const { return m_CurrentState; }

    void ChangeState(State newState);
    // Restoring: stores and applies without raising OnStateChange.
    void OverrideState(State state);
    void InitDefailtState() { HandleState(); }
    // Opens the item and offers what depends on it; false when it was already open.
    bool HandleUnlock();
    // Open at the start of a new game, with its automatic zone items offered.
    void HandleMarkAvailableAtStart();

protected:
    virtual void OnHidden() {}
    virtual void OnUnlock() {}
    virtual void OnAvailable() {}
    virtual void OnAvailableForUnlock() {}

    static void SetObjectActive(Engine::GameObject* object, bool active) {
        if (object && object->ActiveSelf() != active) object->SetActive(active);
    }

private:
    void HandleState();
    void SetTriggerAndLabelActive(bool active);
    void PlayRevealAnimation();
};

inline constexpr auto kUnlockItemStateNames = Engine::MakeEnumNames<IUnlockItem::State>(
    "unlock state", {{"HIDDEN", IUnlockItem::State::HIDDEN},
                     {"AVAILABLE", IUnlockItem::State::AVAILABLE},
                     {"AVAILABLE_FOR_UNLOCK", IUnlockItem::State::AVAILABLE_FOR_UNLOCK}});

}  // namespace Tarvo::Tech::IdleArcade
