/*
 * Lists the toggles that belong together and turns the rest off when one comes on. The switching
 * goes back through each toggle's setters, so graphics and events follow.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace Engine {

void ToggleGroup::Register(Toggle& toggle) {
    std::erase_if(m_Toggles, [](const Ref<Toggle>& t) { return !t; });
    // SetGroup and OnEnable can both register the same toggle, so a repeat is ignored.
    if (std::find(m_Toggles.begin(), m_Toggles.end(), Ref<Toggle>(toggle)) == m_Toggles.end())
        m_Toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(m_Toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_Toggles.begin(), m_Toggles.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

bool ToggleGroup::AnyOtherOn(const Toggle& toggle) const {
    return std::any_of(m_Toggles.begin(), m_Toggles.end(),
                       [&](const Ref<Toggle>& t) { return t && t.Get() != &toggle && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    // A separate list, so handlers run by the setters can change m_Toggles without upsetting a
    // loop over the result.
    std::vector<Toggle*> on;
    for (auto& t : m_Toggles)
        if (t && t->IsOn()) on.push_back(t.Get());
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = m_AllowSwitchOff;
    // Without this, Set would keep the last toggle on.
    m_AllowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->SetIsOn(false);
    m_AllowSwitchOff = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* other : ActiveToggles()) {
        if (other == &toggle) continue;
        // A silent change stays silent for the toggles it turns off.
        if (notify) other->SetIsOn(false);
        else other->SetIsOnWithoutNotify(false);
    }
}

}  // namespace Engine
