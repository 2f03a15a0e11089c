#pragma once
#include <array>

#include "engine/base/Vector3.h"
#include "engine/core/Component.h"

namespace Engine {

class ComponentRegistry;

// A box (m_Size around m_Center, in the object's space) that cuts a hole in any floor it stands on
// or hangs over within an agent's height. Agents keep their radius from it. Applies from the next rebuild.
class NavObstacle : public Component {
public:
    Vector3 Size() const { return m_Size; }
    void SetSize(Vector3 size) { m_Size = size; }
    Vector3 Center() const { return m_Center; }
    void SetCenter(Vector3 center) { m_Center = center; }
    std::array<Vector3, 8> WorldCorners() const;

private:
    friend void RegisterNavigationComponents(ComponentRegistry&);
    Vector3 m_Size{1, 1, 1};
    Vector3 m_Center;
};

}  // namespace Engine
