/*
 * Plays a component's clip through the AudioService and remembers one voice, m_Voice, with 0 for
 * none. Play replaces that voice, and Stop or disabling ends it; one-shots are not remembered, so
 * they play on after either.
 */
#include "engine/services/AudioSource.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/AudioService.h"

namespace Engine {

AudioService* AudioSource::Service() const {
    auto* service = GetRuntime().GetSystem<AudioService>();
    if (!service) Log::Warning("AudioSource on '{}': no AudioService in the runtime", GetGameObject().Name());
    return service;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;  // an inactive source makes no sound
    if (m_Clip.empty()) {
        Log::Warning("AudioSource on '{}': Play with no clip", GetGameObject().Name());
        return;
    }
    AudioService* service = Service();
    if (!service) return;
    // A source has one tracked voice at a time, so playing again restarts it.
    if (m_Voice) service->Stop(m_Voice);
    m_Voice = service->Start(m_Clip, m_Volume, m_Loop);
}

void AudioSource::Stop() {
    if (!m_Voice) return;
    // Looked up without Service(), so stopping with no AudioService gives no warning.
    if (auto* service = GetRuntime().GetSystem<AudioService>()) service->Stop(m_Voice);
    m_Voice = 0;
}

bool AudioSource::IsPlaying() const {
    // m_Voice keeps its id after the clip ends, so the service decides.
    if (!m_Voice || !HasOwner()) return false;
    auto* service = GetRuntime().GetSystem<AudioService>();
    return service && service->IsVoicePlaying(m_Voice);
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
    if (!IsActiveAndEnabled() || clip.empty()) return;
    if (AudioService* service = Service()) service->PlayOneShot(clip, m_Volume * volumeScale);
}

void AudioSource::OnEnable() {
    // Runs on each enable, so the clip starts again after a disable.
    if (m_PlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
