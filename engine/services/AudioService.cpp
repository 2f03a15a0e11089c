/*
 * Tracks sounding voices by counting down their clip lengths, and queues starts and stops for the
 * front-end to take. Start records the play, queues it unless muted and adds a voice; OnUpdate
 * ages voices and drops the finished ones. Voices are kept and aged while muted too, so
 * IsVoicePlaying does not depend on muting.
 */
#include "engine/services/AudioService.h"

#include <algorithm>

#include "engine/base/Mathf.h"
#include "engine/core/Runtime.h"

namespace Engine {

AudioService::AudioService(Runtime& runtime, size_t historyCapacity)
    : m_Runtime(runtime), m_Played(historyCapacity), m_Pending(historyCapacity), m_Stopped(historyCapacity) {}

void AudioService::SetMuted(bool muted) {
    if (muted == m_Muted) return;
    m_Muted = muted;
    if (muted) {
        // Starts not yet taken are dropped, then a stop is queued for each voice still on.
        m_Pending.Clear();
        for (const Voice& v : m_Voices) m_Stopped.Push(v.id);
        return;
    }
    // One-shots cut off by muting stay silent even if time remains on them.
    for (const Voice& v : m_Voices)
        if (v.loop) m_Pending.Push({v.id, v.clip, v.volume, true});
}

void AudioService::SetVolume(float volume) { m_Volume = Mathf::Clamp01(volume); }

float AudioService::LengthOf(const std::string& clip) const {
    auto it = m_ClipLengths.find(clip);
    return it == m_ClipLengths.end() ? m_DefaultClipLength : it->second;
}

uint64_t AudioService::Start(std::string clip, float volume, bool loop) {
    // Ids start at 1, which leaves 0 free for AudioSource to mean no voice.
    const uint64_t id = m_NextVoice++;
    const Clock& clock = m_Runtime.GetClock();
    m_Played.Push({clip, volume, clock.FrameCount(), clock.Time(), loop, m_Muted});
    if (!m_Muted) m_Pending.Push({id, clip, volume, loop});
    // Looked up before `clip` is moved into the voice on the next line.
    const float length = LengthOf(clip);
    m_Voices.push_back({id, std::move(clip), volume, loop, length});
    return id;
}

uint64_t AudioService::PlayOneShot(std::string clip, float volume) { return Start(std::move(clip), volume, false); }

void AudioService::Stop(uint64_t voice) {
    auto it = std::find_if(m_Voices.begin(), m_Voices.end(), [voice](const Voice& v) { return v.id == voice; });
    // Stopping an unknown or already finished voice queues nothing.
    if (it == m_Voices.end()) return;
    // While muted no stop is queued, since SetMuted has already silenced the voice or its start
    // was never queued.
    m_Voices.erase(it);
    // A start the front-end has not taken yet is simply withdrawn.
    if (m_Pending.EraseIf([voice](const PendingSound& p) { return p.voice == voice; }) == 0 && !m_Muted)
        m_Stopped.Push(voice);
}

bool AudioService::IsVoicePlaying(uint64_t voice) const {
    return std::any_of(m_Voices.begin(), m_Voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

void AudioService::OnUpdate(Runtime& runtime) {
    const float dt = runtime.GetClock().UnscaledDeltaTime();
    // The front-end's own voice ends at the same moment, so no stop is queued for these.
    std::erase_if(m_Voices, [dt](Voice& v) {
        if (v.loop) return false;
        v.remaining -= dt;
        // The small tolerance absorbs rounding from repeated subtraction. A 1 second clip at 0.25
        // per update ends on the fourth.
        return v.remaining <= 1e-5f;
    });
}

}  // namespace Engine
