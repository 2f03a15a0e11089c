/*
 * Both setters go through Set, which applies the group's rule, stores the value, updates the
 * graphic, then tells the group and the listeners. m_Group is the group chosen, while m_Registered
 * is the one that lists the toggle now, so leaving reaches the right list.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace Engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* group = m_Group.Get();
    // Refuses to switch off the last toggle: true comes back as the value, equals m_IsOn, and the
    // next check returns without an event.
    if (!on && group && group->IsActiveAndEnabled() && !group->m_AllowSwitchOff && !group->AnyOtherOn(*this))
        on = true;
    if (on == m_IsOn) return;
    m_IsOn = on;
    SyncGraphic();
    if (on && group && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this, notify);
    if (notify) OnValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_Registered.Get()) old->Unregister(*this);
    m_Registered = nullptr;
    m_Group = Engine::RefTo(group);
    if (group && IsActiveAndEnabled()) {
        group->Register(*this);
        m_Registered = Engine::RefTo(group);
        if (m_IsOn) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::OnEnable() {
    // Data may have filled m_Group without SetGroup, so registration happens here.
    if (ToggleGroup* group = m_Group.Get()) {
        group->Register(*this);
        m_Registered = Engine::RefTo(group);
    }
    SyncGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* group = m_Registered.Get()) group->Unregister(*this);
    m_Registered = nullptr;
}

void Toggle::OnPointerClick() {
    if (IsInteractable()) SetIsOn(!m_IsOn);
}

void Toggle::SyncGraphic() {
    if (Graphic* graphic = m_Graphic.Get()) graphic->SetEnabled(m_IsOn);
}

}  // namespace Engine
