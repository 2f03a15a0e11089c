/*
 * While IsRotation is set, each update writes a whole new world rotation, so tilt about x and y is
 * discarded.
 */
#include "salon/RotateTransform.h"

#include "engine/core/Runtime.h"

namespace Tarvo::Tech {

void RotateTransform::Update() {
    if (!IsRotation) return;
    Engine::Transform& t = GetTransform();
    const float z = t.EulerAngles().z - m_RotationSpeed * GetRuntime().GetClock().UnscaledDeltaTime();
    t.SetRotation(Engine::Quaternion::Euler(0, 0, z));
}

}  // namespace Tarvo::Tech
