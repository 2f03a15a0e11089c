/*
 * Turns the sounds the audio service reports into voices and mixes them into one mono float
 * stream. Update runs on the caller's side: it collects starts and stops, loads clips, then
 * changes the voice list under the device lock. Mix is SDL's callback, which SDL runs with that
 * same lock held, so the two never touch the list at once.
 */
#include "app/desktop/SoundPlayer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/services/AudioService.h"

namespace Salon::Desktop {

SoundPlayer::SoundPlayer(std::filesystem::path folder) : m_Folder(std::move(folder)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SoundPlayer::Mix;
    want.userdata = this;
    // No format changes are allowed, so SDL converts for the hardware and Mix can count on mono
    // floats. A failed open leaves the id at 0.
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &m_Spec, 0);
    if (m_Device) SDL_PauseAudioDevice(m_Device, 0);
}

// Closing the device first ends the callback before the voices and clips it reads are destroyed.
SoundPlayer::~SoundPlayer() {
    if (m_Device) SDL_CloseAudioDevice(m_Device);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const std::vector<float>* SoundPlayer::Clip(const std::string& name) {
    if (auto it = m_Clips.find(name); it != m_Clips.end()) return it->second.empty() ? nullptr : &it->second;
    // The empty entry goes in before loading, so a file that fails is not tried again. Map entries
    // keep their address as others are added, which lets voices hold pointers to them.
    std::vector<float>& samples = m_Clips[name];
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    const std::string path = (m_Folder / (name + ".wav")).string();
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, m_Spec.freq) >= 0) {
        // SDL converts in place and needs len_mult times the input length for the intermediate
        // stages.
        std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(buffer.data(), data, length);
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) == 0) {
            samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
            std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
        }
    }
    SDL_FreeWAV(data);
    return samples.empty() ? nullptr : &samples;
}

void SoundPlayer::Update(Engine::Runtime& runtime) {
    auto* audio = runtime.GetSystem<Engine::AudioService>();
    if (!audio) return;
    std::vector<Engine::PendingSound> started = audio->TakePendingSounds();
    std::vector<uint64_t> stopped = audio->TakeStoppedVoices();
    if (!m_Device || (started.empty() && stopped.empty())) return;
    // Clips are loaded before the lock is taken, so disk access does not hold up the audio thread.
    std::vector<Voice> fresh;
    for (const auto& s : started)
        if (const auto* clip = Clip(s.clip)) fresh.push_back({s.voice, clip, 0, std::clamp(s.volume * audio->Volume(), 0.f, 1.f), s.loop});
    SDL_LockAudioDevice(m_Device);
    for (uint64_t id : stopped)
        std::erase_if(m_Voices, [id](const Voice& v) { return v.id == id; });
    m_Voices.insert(m_Voices.end(), fresh.begin(), fresh.end());
    // Keeps the newest 16 voices: with 18 in the list, the first two go.
    if (m_Voices.size() > 16) m_Voices.erase(m_Voices.begin(), m_Voices.end() - 16);
    SDL_UnlockAudioDevice(m_Device);
}

void SoundPlayer::Mix(void* self, Uint8* stream, int length) {
    auto& player = *static_cast<SoundPlayer*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const size_t count = static_cast<size_t>(length) / sizeof(float);
    std::fill(out, out + count, 0.f);
    for (Voice& v : player.m_Voices) {
        const std::vector<float>& s = *v.samples;
        for (size_t i = 0; i < count && v.position < s.size(); ++i) {
            out[i] += s[v.position++] * v.volume;
            // A looping voice wraps at once, so its position never stays at the end, where the
            // erase below would remove it.
            if (v.loop && v.position >= s.size()) v.position = 0;
        }
    }
    std::erase_if(player.m_Voices, [](const Voice& v) { return v.position >= v.samples->size(); });
    // Sums can leave the valid range: two voices at 0.8 give 1.6, cut to 1.
    for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace Salon::Desktop
