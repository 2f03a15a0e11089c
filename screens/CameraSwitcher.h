#pragma once
#include <map>
#include <optional>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/services/Camera.h"
#include "engine/services/CameraRig.h"
#include "foundation/SingletonMB.h"
#include "screens/Cameras.h"

namespace Tarvo::Tech {

// Moves the view between the scene's named camera rigs, for good or for a while. The chosen
// rig is switched on by raising its priority above the others, so the camera service blends
// the main camera over to it.
class CameraSwitcher : public SingletonMB<CameraSwitcher> {
public:
    struct Config {
        Engine::Ref<Engine::CameraRig> VCam;
        Tarvo::Tech::Cameras Camera = Tarvo::Tech::Cameras::DefaultCamera;
    };

    Engine::Ref<Engine::Camera> MainCamera;  // the camera service's main camera when unset
    std::vector<Config> m_Configs;
    // Priorities of the rig that is switched on and of those switched off.
    int m_LivePriority = 20;
    int m_IdlePriority = 0;
    // Seconds the camera service takes to ease the view from one rig to the next.
    static constexpr float kDefaultBlendTime = 0.8f;
    float m_BlendTime = kDefaultBlendTime;

    std::map<Cameras, Config> m_CameraToConfigDict;
    std::optional<Config> m_DefaultCameraConfig;
    std::optional<Config> m_CurrentCameraConfig;

    void Awake() override;

    void SwitchCameraPermanent(Cameras camera);
    // Switches now and back to the rig of before after `switchBackAfter` real seconds, also
    // while the game is paused.
    void SwitchCameraTemporary(Cameras camera, float switchBackAfter);

    std::optional<Cameras> CurrentCamera() const;

private:
    // The config to switch to, or none when it is current already or not configured.
    const Config* Target(Cameras camera) const;
    void SwitchTo(const Config& target);
    void SetLive(const Config& config, bool live);
    Engine::Routine SwitchBackAfter(Config previous, float seconds);
};

}  // namespace Tarvo::Tech

// A config in a scene file: {"VCam": {"ref": "rigId"}, "Camera": 3}.
template <>
struct Engine::FieldCodec<Tarvo::Tech::CameraSwitcher::Config> {
    static constexpr const char* TypeName() { return "camera config"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::CameraSwitcher::Config& out, FieldContext& ctx);
};
