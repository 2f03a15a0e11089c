/*
 * Converts between screen pixels and world points by way of the camera's local space, where z is
 * the depth. Both directions take their view size from HalfExtents, so they stay inverses of each
 * other for positive depths as long as the caller passes the same screen size. ScreenPositionOf
 * builds on the world-to-screen half.
 */
#include "salon/CameraProjection.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/core/GameObject.h"
#include "engine/services/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Tarvo::Tech {

namespace {
// Half the view's height and width at one unit of depth (perspective) or in units (orthographic).
Engine::Vector2 HalfExtents(const Engine::Camera& camera, Engine::Vector2 screenSize) {
    // With a 60 degree field of view on 1920 x 1080, halfHeight is tan(30°) = 0.577 and the half
    // width 1.026. A screen of zero height falls back to a square view.
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.f;
    const float halfHeight =
        camera.m_Orthographic ? camera.m_OrthographicSize : std::tan(camera.m_FieldOfView * 0.5f * Engine::Mathf::Deg2Rad);
    return {halfHeight * aspect, halfHeight};
}
}  // namespace

Engine::Vector3 CameraProjection::ScreenToWorldPoint(const Engine::Camera& camera, Engine::Vector2 screen, float depth,
                                                     Engine::Vector2 screenSize) {
    const Engine::Vector2 half = HalfExtents(camera, screenSize);
    // Pixels 0 to width map to -1 to 1, so x = 750 of 1000 gives 0.5; a zero-sized axis counts as
    // the centre.
    const float nx = screenSize.x > 0 ? screen.x / screenSize.x * 2 - 1 : 0;
    const float ny = screenSize.y > 0 ? screen.y / screenSize.y * 2 - 1 : 0;
    const float scale = camera.m_Orthographic ? 1.f : depth;
    const Engine::Vector3 local(nx * half.x * scale, ny * half.y * scale, depth);
    const Engine::Transform& t = camera.GetTransform();
    return t.Position() + t.Rotation() * local;
}

Engine::Vector3 CameraProjection::WorldToScreenPoint(const Engine::Camera& camera, Engine::Vector3 world,
                                                     Engine::Vector2 screenSize) {
    const Engine::Transform& t = camera.GetTransform();
    const Engine::Vector3 local = t.Rotation().Inverse() * (world - t.Position());
    const Engine::Vector2 half = HalfExtents(camera, screenSize);
    // The perspective divide needs a depth other than zero, so tiny depths of either sign become
    // 1e-6. A point behind the camera keeps its negative z, which mirrors x and y: test the
    // returned z before using them.
    const float scale = camera.m_Orthographic ? 1.f : (std::abs(local.z) > 1e-6f ? local.z : 1e-6f);
    const float nx = half.x > 0 ? local.x / (scale * half.x) : 0;
    const float ny = half.y > 0 ? local.y / (scale * half.y) : 0;
    return {(nx + 1) * 0.5f * screenSize.x, (ny + 1) * 0.5f * screenSize.y, local.z};
}

Engine::Vector2 CameraProjection::ScreenPositionOf(const Engine::GameObject& object, const Engine::Camera* camera,
                                                   Engine::Vector2 screenSize) {
    if (const auto* rect = object.GetComponent<Engine::RectTransform>()) {
        const Engine::UIRect r = rect->GetWorldRect(screenSize);
        return r.Center();
    }
    // Without a camera, an object that has no RectTransform yields a default Vector2.
    if (!camera) return {};
    const Engine::Vector3 p = WorldToScreenPoint(*camera, object.GetTransform().Position(), screenSize);
    return {p.x, p.y};
}

}  // namespace Tarvo::Tech
