#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
}

namespace Salon::Desktop {

// Plays the clips the audio service hands out (muted ones never arrive) from WAV files named
// after the clip, mixed on SDL's audio thread. Silent when there is no audio device.
class SoundPlayer {
public:
    explicit SoundPlayer(std::filesystem::path folder);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    bool HasDevice() const { return m_Device != 0; }
    void Update(Engine::Runtime& runtime);

private:
    struct Voice {
        uint64_t id;
        const std::vector<float>* samples;
        size_t position;
        float volume;
        bool loop;
    };
    const std::vector<float>* Clip(const std::string& name);
    static void Mix(void* self, Uint8* stream, int length);

    std::filesystem::path m_Folder;
    SDL_AudioDeviceID m_Device = 0;
    SDL_AudioSpec m_Spec{};
    std::map<std::string, std::vector<float>> m_Clips;  // mono float at the device rate
    std::vector<Voice> m_Voices;                        // guarded by the device lock
};

}  // namespace Salon::Desktop
