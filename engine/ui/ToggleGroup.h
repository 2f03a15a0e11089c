#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class Toggle;

// At most one of its toggles is on; with m_AllowSwitchOff false, once one is on one stays on.
class ToggleGroup : public Component {
public:
    bool m_AllowSwitchOff = false;

    bool AnyTogglesOn() const;
    bool AnyOtherOn(const Toggle& toggle) const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify);
    std::vector<Ref<Toggle>> m_Toggles;
};

}  // namespace Engine
