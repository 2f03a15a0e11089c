#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/services/History.h"

namespace Engine {

class AudioSource;
class Runtime;

struct SoundPlay {
    std::string clip;
    float volume = 1;  // the source's volume, before the master volume
    int64_t frame = 0;
    double time = 0;  // game time
    bool loop = false;
    bool muted = false;  // recorded but never handed to the front-end
};

// A sound for the front-end to start; it applies Volume() as the master gain itself.
struct PendingSound {
    uint64_t voice = 0;
    std::string clip;
    float volume = 1;
    bool loop = false;
};

// Records every sound played and queues the ones the desktop front-end should actually play.
// A voice lasts its clip's length (SetClipLength, else the default) unless it loops, is stopped,
// or the front-end reports it finished. Voices age in unscaled time, as sound does.
class AudioService : public System {
public:
    explicit AudioService(Runtime& runtime, size_t historyCapacity = 256);

    // Muting stops every voice on the front-end and queues nothing until unmuted, when
    // looping voices that are still on start again.
    void SetMuted(bool muted);
    bool IsMuted() const { return m_Muted; }
    void SetVolume(float volume);
    float Volume() const { return m_Volume; }

    uint64_t PlayOneShot(std::string clip, float volume = 1);
    void Stop(uint64_t voice);
    bool IsVoicePlaying(uint64_t voice) const;
    void VoiceFinished(uint64_t voice) { Stop(voice); }

    void SetClipLength(const std::string& clip, float seconds) { m_ClipLengths[clip] = seconds; }
    void SetDefaultClipLength(float seconds) { m_DefaultClipLength = seconds; }

    const History<SoundPlay>& Played() const { return m_Played; }
    std::vector<PendingSound> TakePendingSounds() { return m_Pending.Take(); }
    // Voices the front-end should silence.
    std::vector<uint64_t> TakeStoppedVoices() { return m_Stopped.Take(); }

    void OnUpdate(Runtime& runtime) override;

private:
    friend class AudioSource;
    struct Voice {
        uint64_t id;
        std::string clip;
        float volume;
        bool loop;
        float remaining;
    };
    uint64_t Start(std::string clip, float volume, bool loop);
    float LengthOf(const std::string& clip) const;

    Runtime& m_Runtime;
    bool m_Muted = false;
    float m_Volume = 1;
    float m_DefaultClipLength = 1;
    std::unordered_map<std::string, float> m_ClipLengths;
    std::vector<Voice> m_Voices;
    History<SoundPlay> m_Played;
    History<PendingSound> m_Pending;
    History<uint64_t> m_Stopped;
    uint64_t m_NextVoice = 1;
};

}  // namespace Engine
