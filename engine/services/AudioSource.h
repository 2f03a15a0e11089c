#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace Engine {

// A sound on an object, played through the AudioService. Disabling the object stops it.
class AudioSource : public Component {
public:
    std::string m_Clip;
    float m_Volume = 1;
    bool m_Loop = false;
    bool m_PlayOnAwake = false;  // plays each time the component is enabled

    // Starts the clip again from the beginning, even if it is playing.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Fire and forget, at this source's volume times the scale; it does not touch IsPlaying.
    void PlayOneShot(const std::string& clip, float volumeScale = 1);

    void OnEnable() override;
    void OnDisable() override;

private:
    class AudioService* Service() const;
    uint64_t m_Voice = 0;
};

}  // namespace Engine
