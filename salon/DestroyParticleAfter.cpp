/*
 * Removes a particle object once its delay has run out, when it has no emitter, or when an emitter
 * that was seen playing has stopped, tested in that order every frame.
 */
#include "salon/DestroyParticleAfter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Tarvo::Tech {

void DestroyParticleAfter::Start() {
    m_Effect = Engine::RefTo(GetGameObject().GetComponentInChildren<Engine::ParticleEmitter>(true));
    if (DestroyDelay != 0) m_StartTime = GetRuntime().GetClock().Time();
}

void DestroyParticleAfter::Update() {
    if (DestroyDelay != 0 && GetRuntime().GetClock().Time() - m_StartTime > DestroyDelay) {
        DestroyParticleSystem();
        return;
    }
    if (!m_Effect) {
        DestroyParticleSystem();
        return;
    }
    const bool playing = m_Effect->IsPlaying();
    if (playing) m_SeenPlaying = true;
    else if (m_SeenPlaying) DestroyParticleSystem();
}

void DestroyParticleAfter::DestroyParticleSystem() {
    Engine::GameObject& self = GetGameObject();
    // The object itself is destroyed in either case, so it also goes when it has no parent.
    if (DestroyParent)
        if (Engine::GameObject* parent = self.GetTransform().Parent()) GetRuntime().Destroy(*parent);
    GetRuntime().Destroy(self);
}

}  // namespace Tarvo::Tech
