#pragma once
#include <optional>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace Salon::Desktop {

// A camera pose turned into a mapping from world points to window pixels (origin top-left,
// y down), the way the engine's cameras see: +z forward, +y up, vertical field of view.
class ViewProjection {
public:
    ViewProjection() = default;
    ViewProjection(Engine::Vector3 position, Engine::Quaternion rotation, float fieldOfViewDegrees,
                   Engine::Vector2 screenSize, float nearClip = 0.3f);

    // Camera-space point: x right, y up, z along the view.
    Engine::Vector3 ToView(Engine::Vector3 world) const;
    Engine::Vector2 ViewToScreen(Engine::Vector3 view) const {
        const float inv = m_Focal / view.z;
        return {m_Screen.x * 0.5f + view.x * inv, m_Screen.y * 0.5f - view.y * inv};
    }
    // None when the point is behind the near plane.
    std::optional<Engine::Vector2> ToScreen(Engine::Vector3 world) const;
    // Window pixels per world unit at this view depth.
    float PixelsPerUnit(float viewDepth) const { return viewDepth > m_Near ? m_Focal / viewDepth : 0.f; }

    Engine::Vector3 Position() const { return m_Position; }
    Engine::Vector3 Forward() const { return m_Forward; }
    Engine::Vector2 ScreenSize() const { return m_Screen; }
    float NearClip() const { return m_Near; }

private:
    Engine::Vector3 m_Position;
    Engine::Vector3 m_Right{1, 0, 0}, m_Up{0, 1, 0}, m_Forward{0, 0, 1};
    Engine::Vector2 m_Screen{1280, 720};
    float m_Focal = 623;
    float m_Near = 0.3f;
};

}  // namespace Salon::Desktop
