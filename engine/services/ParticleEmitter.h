#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/core/Component.h"

namespace Engine {

// A particle effect placed on an object. The ParticleService records and shows its bursts;
// the front-end draws them. Disabling the object stops the effect.
class ParticleEmitter : public Component {
public:
    std::string m_Effect;
    float m_Duration = 1;
    bool m_Looping = false;
    bool m_PlayOnAwake = false;  // plays each time the component is enabled
    Color m_Color = Color::White();

    // Starts the effect again from the beginning, even if it is playing.
    void Play();
    void Stop();
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t m_Burst = 0;
};

}  // namespace Engine
