/*
 * Moves an item between hidden, offered and open, and makes the scene match. ChangeState announces
 * and stores a new state, then HandleState switches the display, trigger, label and zone objects
 * and calls the subclass hook. HandleUnlock builds on that: opening one item offers its hidden
 * dependents and automatic zones, which is how unlocking spreads over the map.
 */
#include "idle_arcade/IUnlockItem.h"

#include "engine/services/EventJournal.h"

#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "idle_arcade/IUnlockTrigger.h"
#include "idle_arcade/IZoneItem.h"
#include "idle_arcade/UnlockUI.h"

namespace Tarvo::Tech::IdleArcade {

void IUnlockItem::ChangeState(State newState) {
    if (newState == m_CurrentState) return;
    const State oldState = m_CurrentState;
    Engine::EventJournal::Note("tile_state", [&] {
        return nlohmann::json{{"item", ItemId},
                              {"name", GetGameObject().Name()},
                              {"from", kUnlockItemStateNames.ToName(oldState)},
                              {"to", kUnlockItemStateNames.ToName(newState)}};
    });
    OnStateChange.Invoke(*this, oldState, newState);
    m_CurrentState = newState;
    HandleState();
}

void IUnlockItem::OverrideState(State state) {
    m_CurrentState = state;
    HandleState();
}

// Works from HIDDEN as well as from the offered state. A second call on an open item returns false
// before any hook, animation or offer can repeat.
bool IUnlockItem::HandleUnlock() {
    if (m_CurrentState == State::AVAILABLE) return false;
    // Comes first because it activates the display object that the reveal then scales.
    ChangeState(State::AVAILABLE);
    OnUnlock();
    PlayRevealAnimation();
    // Only what is still hidden is offered: an item bought earlier must never be locked again.
    for (auto& dependent : DependentItemsToNotifyOnUnlock)
        if (dependent && dependent->CurrentState() == State::HIDDEN)
            dependent->ChangeState(State::AVAILABLE_FOR_UNLOCK);
    for (auto& zone : ZoneItems)
        if (zone && !zone->ZoneManualUnlock && zone->CurrentState() == State::HIDDEN)
            zone->ChangeState(State::AVAILABLE_FOR_UNLOCK);
    return true;
}

// Skips OnUnlock, the reveal and the dependents. On an item already open ChangeState does nothing,
// yet the zones are still offered.
void IUnlockItem::HandleMarkAvailableAtStart() {
    ChangeState(State::AVAILABLE);
    for (auto& zone : ZoneItems)
        if (zone && !zone->ZoneManualUnlock && zone->CurrentState() == State::HIDDEN)
            zone->ChangeState(State::AVAILABLE_FOR_UNLOCK);
}

void IUnlockItem::HandleState() {
    switch (m_CurrentState) {
        case State::HIDDEN:
            for (auto& zone : ZoneItems)
                if (zone) SetObjectActive(&zone->GetGameObject(), false);
            SetTriggerAndLabelActive(false);
            SetObjectActive(DisplayObject.Get(), false);
            OnHidden();
            break;
        // Zone objects are not switched on here; a zone activates its own object when it is
        // offered or opened.
        case State::AVAILABLE:
            SetObjectActive(&GetGameObject(), true);
            SetTriggerAndLabelActive(false);
            SetObjectActive(DisplayObject.Get(), true);
            OnAvailable();
            break;
        case State::AVAILABLE_FOR_UNLOCK:
            SetObjectActive(&GetGameObject(), true);
            for (auto& zone : ZoneItems)
                if (zone) SetObjectActive(&zone->GetGameObject(), false);
            SetObjectActive(DisplayObject.Get(), false);
            SetTriggerAndLabelActive(true);
            OnAvailableForUnlock();
            break;
    }
}

void IUnlockItem::SetTriggerAndLabelActive(bool active) {
    if (UnlockTrigger) SetObjectActive(&UnlockTrigger->GetGameObject(), active);
    if (UnlockUI) SetObjectActive(&UnlockUI->GetGameObject(), active);
}

void IUnlockItem::PlayRevealAnimation() {
    Engine::GameObject* display = DisplayObject.Get();
    if (!display || m_RevealDuration <= 0) return;
    GetRuntime().RequireSystem<Engine::TweenSystem>("IUnlockItem");  // the reveal is a scale tween
    Engine::Tweens::KillTweensOf(*display, true);  // a reveal still running ends at the rest scale first
    Engine::Transform& t = display->GetTransform();
    // Read after the kill, or a half-grown scale would become the new rest size. A rest scale of 2
    // starts at 0.02, and OutBack overshoots 2 before settling.
    const Engine::Vector3 rest = t.LocalScale();
    t.SetLocalScale(rest * 0.01f);
    Engine::Tweens::Scale(t, rest, m_RevealDuration).SetEase(Engine::Ease::OutBack);
}

}  // namespace Tarvo::Tech::IdleArcade
