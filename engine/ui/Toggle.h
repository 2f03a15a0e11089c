#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class ToggleGroup;

// An on/off switch; a click flips it. In a group, turning one on turns the others off.
class Toggle : public Selectable {
public:
    bool m_IsOn = false;
    Ref<ToggleGroup> m_Group;
    Ref<Graphic> m_Graphic;  // the checkmark: enabled while on

    Event<bool> OnValueChanged;

    bool IsOn() const { return m_IsOn; }
    // A group that does not allow switching off keeps its last toggle on.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick() override;

private:
    void Set(bool on, bool notify);
    void SyncGraphic();
    Ref<ToggleGroup> m_Registered;  // the group that lists it now
};

}  // namespace Engine
