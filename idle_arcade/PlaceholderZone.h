#pragma once
#include <string>

#include "idle_arcade/IZoneItem.h"

namespace Tarvo::Tech::IdleArcade {

// A zone item that stands in for a service spot (chair, counter, stack counter, dustbin,
// upgrade building) until that spot's own behaviour takes its place in the template.
class PlaceholderZone : public IZoneItem {
public:
    std::string m_ZoneKind;  // "Chair", "Counter", ...

    void BeginZoneInteraction() override { m_PlayerInside = true; }
    void EndZoneInteraction() override { m_PlayerInside = false; }
    bool PlayerInside() const { return m_PlayerInside; }

private:
    bool m_PlayerInside = false;
};

}  // namespace Tarvo::Tech::IdleArcade
