/*
 * Switches camera rigs by raising the priority of the chosen one and lowering that of the one
 * before. Awake sets the blend time, indexes the configs by camera and makes DefaultCamera live.
 * Both public switches pass through Target and then SwitchTo, and the temporary one also starts a
 * routine that switches back. m_CurrentCameraConfig has to match the rig that holds the live
 * priority.
 */
#include "screens/CameraSwitcher.h"

#include "engine/scene/RecordReader.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/CameraService.h"

namespace Tarvo::Tech {

void CameraSwitcher::Awake() {
    if (auto* service = GetRuntime().GetSystem<Engine::CameraService>()) {
        if (!MainCamera) MainCamera = Engine::RefTo(service->MainCamera());
        // Accepts 0 to 5 inclusive; 7 is replaced by the default. The finite test is needed for
        // NaN, which passes both comparisons.
        if (!std::isfinite(m_BlendTime) || m_BlendTime < 0 || m_BlendTime > 5) {
            Engine::Log::Warning("CameraSwitcher '{}': m_BlendTime {} is not a blend time; {} s is used", GetGameObject().Name(),
                                 m_BlendTime, kDefaultBlendTime);
            m_BlendTime = kDefaultBlendTime;
        }
        service->SetBlendTime(m_BlendTime);
    }
    m_CameraToConfigDict.clear();
    for (const Config& config : m_Configs) {
        if (!config.VCam) {
            Engine::Log::Error("CameraSwitcher '{}': the config {} names no camera rig", GetGameObject().Name(),
                               kCamerasNames.ToName(config.Camera));
            continue;
        }
        // The first config for a camera wins. A duplicate is skipped before SetLive, so its rig
        // keeps its priority.
        if (!m_CameraToConfigDict.emplace(config.Camera, config).second) {
            Engine::Log::Error("CameraSwitcher '{}': {} is configured twice; rig '{}' is ignored",
                               GetGameObject().Name(), kCamerasNames.ToName(config.Camera), config.VCam->GetGameObject().Name());
            continue;
        }
        // Lowers each accepted rig, whatever priority it came with, so that of these only the
        // default is raised below.
        SetLive(config, false);
    }
    auto it = m_CameraToConfigDict.find(Cameras::DefaultCamera);
    if (it == m_CameraToConfigDict.end()) {
        Engine::Log::Error("CameraSwitcher '{}': no config is named DefaultCamera", GetGameObject().Name());
        return;
    }
    m_DefaultCameraConfig = it->second;
    m_CurrentCameraConfig = it->second;
    SetLive(it->second, true);
}

// Null means there is nothing to switch to: the camera is already current, which is silent, or it
// has no config, which is logged.
const CameraSwitcher::Config* CameraSwitcher::Target(Cameras camera) const {
    if (m_CurrentCameraConfig && m_CurrentCameraConfig->Camera == camera) return nullptr;
    auto it = m_CameraToConfigDict.find(camera);
    if (it == m_CameraToConfigDict.end()) {
        Engine::Log::Error("CameraSwitcher '{}': no config is named {}", GetGameObject().Name(), kCamerasNames.ToName(camera));
        return nullptr;
    }
    return &it->second;
}

void CameraSwitcher::SwitchCameraPermanent(Cameras camera) {
    if (const Config* target = Target(camera)) SwitchTo(*target);
}

void CameraSwitcher::SwitchCameraTemporary(Cameras camera, float switchBackAfter) {
    const Config* target = Target(camera);
    if (!target) return;
    // Copied before SwitchTo overwrites the current config.
    std::optional<Config> previous = m_CurrentCameraConfig;
    SwitchTo(*target);
    if (previous) StartRoutine(SwitchBackAfter(*previous, switchBackAfter));
}

// Takes the config by value because the routine outlives the caller's local copy.
Engine::Routine CameraSwitcher::SwitchBackAfter(Config previous, float seconds) {
    // Counts real seconds, so slow motion does not delay the return.
    co_await Engine::WaitForSecondsRealtime{seconds};
    // Back to the rig of before the switch, whatever was chosen since.
    if (m_CurrentCameraConfig && m_CurrentCameraConfig->Camera == previous.Camera) co_return;
    SwitchTo(previous);
}

// The new rig is raised before the old one is lowered, so there is no moment with neither live.
// The target must not be the current camera, or the second step would lower the rig just raised;
// Target and SwitchBackAfter rule that out.
void CameraSwitcher::SwitchTo(const Config& target) {
    SetLive(target, true);
    if (m_CurrentCameraConfig) SetLive(*m_CurrentCameraConfig, false);
    m_CurrentCameraConfig = target;
}

void CameraSwitcher::SetLive(const Config& config, bool live) {
    if (Engine::CameraRig* rig = config.VCam.Get()) rig->m_Priority = live ? m_LivePriority : m_IdlePriority;
}

std::optional<Cameras> CameraSwitcher::CurrentCamera() const {
    if (!m_CurrentCameraConfig) return std::nullopt;
    return m_CurrentCameraConfig->Camera;
}

}  // namespace Tarvo::Tech

bool Engine::FieldCodec<Tarvo::Tech::CameraSwitcher::Config>::Read(const nlohmann::json& j,
                                                                   Tarvo::Tech::CameraSwitcher::Config& out,
                                                                   FieldContext& ctx) {
    return RecordReader(j, "camera config", ctx).Key("VCam", out.VCam).Key("Camera", out.Camera).Read();
}
