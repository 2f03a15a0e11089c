/*
 * Works out the pose a rig asks for and keeps the rig enrolled with the CameraService while it is
 * enabled. The service calls Pose for the live rig on each late update, so moving targets are
 * followed.
 */
#include "engine/services/CameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/CameraService.h"

namespace Engine {

CameraPose CameraRig::Pose() const {
    const Transform& own = GetTransform();
    CameraPose pose;
    pose.position = m_Follow ? m_Follow->GetTransform().Position() + m_FollowOffset : own.Position();
    pose.rotation = own.Rotation();
    if (m_LookAt) {
        const Vector3 toTarget = m_LookAt->GetTransform().Position() - pose.position;
        // A target within 0.0001 units of the camera gives no usable direction, so the rig's own
        // rotation stays.
        if (toTarget.SqrMagnitude() > 1e-8f) pose.rotation = Quaternion::LookRotation(toTarget);
    }
    pose.fieldOfView = m_FieldOfView;
    return pose;
}

bool CameraRig::IsLive() const {
    if (!HasOwner()) return false;
    auto* service = GetRuntime().GetSystem<CameraService>();
    return service && service->LiveRig() == this;
}

void CameraRig::OnEnable() {
    if (auto* service = GetRuntime().GetSystem<CameraService>()) service->Register(*this);
}

void CameraRig::OnDisable() {
    if (auto* service = GetRuntime().GetSystem<CameraService>()) service->Unregister(*this);
}

}  // namespace Engine
