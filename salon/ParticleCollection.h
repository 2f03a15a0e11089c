#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/ParticleEmitter.h"

namespace Tarvo::Tech {

// Effects placed in the scene, one of which plays at random (a chair's end of service).
class ParticleCollection : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::ParticleEmitter>> m_Particles;

    // The index played, or -1 when the list is empty.
    int PlayRandomParticle();
};

}  // namespace Tarvo::Tech
