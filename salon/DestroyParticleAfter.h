#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/ParticleEmitter.h"

namespace Tarvo::Tech {

// On particle templates: removes the effect once it stops playing, or after a fixed delay.
class DestroyParticleAfter : public Engine::Component {
public:
    bool DestroyParent = false;
    float DestroyDelay = 0;  // seconds; 0 = none

    void Start() override;
    void Update() override;
    virtual void DestroyParticleSystem();

private:
    Engine::Ref<Engine::ParticleEmitter> m_Effect;
    double m_StartTime = 0;
    bool m_SeenPlaying = false;  // a spawned effect waits for its owner to play it
};

}  // namespace Tarvo::Tech
