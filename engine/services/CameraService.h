#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/services/CameraRig.h"
#include "engine/services/History.h"

namespace Engine {

class Camera;
class Runtime;

struct CameraSwitch {
    std::string from, to;  // object names; empty for none
    Ref<CameraRig> fromRig, toRig;
    int64_t frame = 0;
    double time = 0;
};

// Drives the main camera from the live rig. When the live rig changes, the camera blends from
// wherever it is to the new rig over BlendTime (ease in-out), following the rig as it moves.
// Runs after the late updates so rigs see where their targets ended the frame.
class CameraService : public System {
public:
    explicit CameraService(Runtime& runtime);

    void SetBlendTime(float seconds) { m_BlendTime = seconds < 0 ? 0 : seconds; }
    float BlendTime() const { return m_BlendTime; }
    // Width over height of the frame the main camera fills (16:9 until a source is set), read
    // each frame so a resized window keeps what the camera must keep in frame.
    void SetAspectSource(std::function<float()> source) { m_AspectSource = std::move(source); }
    float Aspect() const;

    CameraRig* LiveRig() const { return m_Live.Get(); }
    Camera* MainCamera() const;
    bool IsBlending() const { return m_Blending; }
    // The blended pose of the last frame, without shake.
    const CameraPose& CurrentPose() const { return m_Pose; }

    // A shake across the view whose offset decays linearly to nothing over the duration;
    // shakes add up. It works with or without a live rig.
    void Shake(float amplitude, float duration);
    // The world offset the main camera carries this frame.
    Vector3 ShakeOffset() const { return m_ShakeOffset; }

    const History<CameraSwitch>& Switches() const { return m_Switches; }

    void OnLateUpdate(Runtime& runtime) override;
    // A new scene's first rig cuts in: blending across a scene change would sweep through walls.
    void OnSceneLoaded(Runtime& runtime) override;

private:
    friend class Camera;
    friend class CameraRig;
    struct RigEntry {
        Ref<CameraRig> rig;
        uint64_t order;
    };
    struct ShakeState {
        float amplitude, duration, elapsed;
        Random noise;
    };
    void Register(CameraRig& rig);
    void Unregister(CameraRig& rig);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    CameraRig* SelectLive() const;
    void AdvanceShakes(float dt);
    void Apply(Camera& camera);
    // Pulls the pose back along its view until the camera's kept object is inside the margin.
    void KeepInFrame(Camera& camera, CameraPose& pose) const;

    Runtime& m_Runtime;
    std::vector<RigEntry> m_Rigs;
    std::vector<Ref<Camera>> m_Cameras;
    uint64_t m_EnableOrder = 0;
    Ref<CameraRig> m_Live;
    std::string m_LiveName;  // kept for the switch record after the live rig is destroyed
    bool m_HasLive = false;
    CameraPose m_Pose;
    bool m_HasPose = false;
    float m_BlendTime = 0.5f;
    std::function<float()> m_AspectSource;
    bool m_Blending = false;
    CameraPose m_BlendFrom;
    float m_BlendElapsed = 0;
    std::vector<ShakeState> m_Shakes;
    Vector3 m_ShakeLocal;   // this frame's shake, along the camera's right (x) and up (y)
    Vector3 m_ShakeOffset;  // the world offset the main camera carries now
    Ref<Camera> m_ShakenCamera;
    History<CameraSwitch> m_Switches;
};

}  // namespace Engine
