/*
 * Enrolls a camera with the CameraService when enabled and withdraws it when disabled; without
 * that service, both do nothing.
 */
#include "engine/services/Camera.h"

#include "engine/core/Runtime.h"
#include "engine/services/CameraService.h"

namespace Engine {

void Camera::OnEnable() {
    if (auto* service = GetRuntime().GetSystem<CameraService>()) service->Register(*this);
}

void Camera::OnDisable() {
    if (auto* service = GetRuntime().GetSystem<CameraService>()) service->Unregister(*this);
}

}  // namespace Engine
