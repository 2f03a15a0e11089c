/*
 * Ties an emitter to at most one burst in the ParticleService, held by id in m_Burst, where 0
 * means none. Play replaces the burst, and Stop, also run on disable, removes it.
 */
#include "engine/services/ParticleEmitter.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/ParticleService.h"

namespace Engine {

void ParticleEmitter::Play() {
    if (!IsActiveAndEnabled()) return;  // an inactive effect does not play
    auto* service = GetRuntime().GetSystem<ParticleService>();
    if (!service) {
        Log::Warning("ParticleEmitter '{}' on '{}': no ParticleService in the runtime", m_Effect,
                     GetGameObject().Name());
        return;
    }
    // Without this, a looping burst would go on with no id left to stop it. An id that has already
    // finished matches nothing.
    if (m_Burst) service->Stop(m_Burst);
    m_Burst = service->Start(*this);
}

void ParticleEmitter::Stop() {
    if (!m_Burst) return;
    if (auto* service = GetRuntime().GetSystem<ParticleService>()) service->Stop(m_Burst);
    m_Burst = 0;
}

bool ParticleEmitter::IsPlaying() const {
    if (!m_Burst || !HasOwner()) return false;
    auto* service = GetRuntime().GetSystem<ParticleService>();
    // A burst that ran out leaves its id in m_Burst, so the service has to be asked.
    return service && service->IsActive(m_Burst);
}

void ParticleEmitter::OnEnable() {
    if (m_PlayOnAwake) Play();
}

void ParticleEmitter::OnDisable() { Stop(); }

}  // namespace Engine
