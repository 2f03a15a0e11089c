/*
 * Picks a random slot of the list; an unset slot plays nothing, yet its index is still returned.
 */
#include "salon/ParticleCollection.h"

#include "engine/core/Runtime.h"

namespace Tarvo::Tech {

int ParticleCollection::PlayRandomParticle() {
    if (m_Particles.empty()) return -1;
    const int index = GetRuntime().GetRandom().Range(0, static_cast<int>(m_Particles.size()));
    if (m_Particles[static_cast<size_t>(index)]) m_Particles[static_cast<size_t>(index)]->Play();
    return index;
}

}  // namespace Tarvo::Tech
