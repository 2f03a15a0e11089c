#pragma once
#include <array>

#include "engine/base/Vector3.h"
#include "engine/core/Component.h"

namespace Engine {

class ComponentRegistry;

// A walkable rectangle at the object's height: m_Size.x by m_Size.z around the object, turned
// and scaled with it. The navigation surface includes it from the next rebuild while it is active.
class NavFloor : public Component {
public:
    Vector3 Size() const { return m_Size; }
    void SetSize(Vector3 size) { m_Size = size; }
    // The rectangle's world corners, in order around it.
    std::array<Vector3, 4> WorldCorners() const;

private:
    friend void RegisterNavigationComponents(ComponentRegistry&);
    Vector3 m_Size{4, 0, 4};  // y is unused: the floor is flat
};

}  // namespace Engine
