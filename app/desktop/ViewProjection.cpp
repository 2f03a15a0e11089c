/*
 * Rotates world points into camera axes, then divides by depth to reach window pixels, with the
 * focal length worked out once.
 */
#include "app/desktop/ViewProjection.h"

#include <algorithm>
#include <cmath>

namespace Salon::Desktop {

using Engine::Vector2;
using Engine::Vector3;

ViewProjection::ViewProjection(Vector3 position, Engine::Quaternion rotation, float fieldOfViewDegrees,
                               Vector2 screenSize, float nearClip)
    : m_Position(position),
      m_Right(rotation * Vector3::Right()),
      m_Up(rotation * Vector3::Up()),
      m_Forward(rotation * Vector3::Forward()),
      m_Screen(screenSize),
      m_Near(nearClip) {
    // Clamped so that the tangent stays finite and above zero. 60 degrees on a 720-pixel-high
    // screen gives 360 / tan(30 degrees) = 623.5.
    const float halfFov = std::clamp(fieldOfViewDegrees, 1.f, 179.f) * 0.5f * 3.14159265f / 180.f;
    m_Focal = screenSize.y * 0.5f / std::tan(halfFov);
}

Vector3 ViewProjection::ToView(Vector3 world) const {
    const Vector3 d = world - m_Position;
    return {Vector3::Dot(d, m_Right), Vector3::Dot(d, m_Up), Vector3::Dot(d, m_Forward)};
}

std::optional<Vector2> ViewProjection::ToScreen(Vector3 world) const {
    const Vector3 view = ToView(world);
    // A point exactly on the near plane is refused too.
    if (view.z <= m_Near) return std::nullopt;
    return ViewToScreen(view);
}

}  // namespace Salon::Desktop
