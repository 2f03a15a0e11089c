#pragma once
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;

struct CameraPose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;
};

// A virtual camera: where the real camera should be while this rig is live. The live rig is
// the enabled one with the highest priority; among equals, the one enabled last.
class CameraRig : public Component {
public:
    int m_Priority = 10;
    Ref<GameObject> m_Follow;  // none: the rig's own position
    Vector3 m_FollowOffset;    // world space, from the follow target
    Ref<GameObject> m_LookAt;  // none: the rig's own rotation
    float m_FieldOfView = 60;

    // The pose this rig asks for now.
    CameraPose Pose() const;
    bool IsLive() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
