/*
 * Starts and stops whatever emitters a search of an object and its children finds, and makes at
 * most one played copy of a template per instance, with playedOnce as the latch.
 */
#include "salon/ParticleEffectManager.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/ParticleEmitter.h"

namespace Tarvo::Tech {

void ParticleEffectManager::Play(Engine::GameObject& obj) {
    std::vector<Engine::ParticleEmitter*> emitters;
    obj.GetComponentsInChildren(emitters);
    for (Engine::ParticleEmitter* emitter : emitters) emitter->Play();
}

void ParticleEffectManager::Stop(Engine::GameObject& obj) {
    std::vector<Engine::ParticleEmitter*> emitters;
    obj.GetComponentsInChildren(emitters, true);
    for (Engine::ParticleEmitter* emitter : emitters) emitter->Stop();
}

void ParticleEffectManager::InstantiateAndPlayOnce(const Engine::Template& obj, Engine::Vector3 position,
                                                   Engine::Vector3 delta) {
    if (playedOnce) return;
    // Set before the copy is made, so a creation that yields no object still uses up the one
    // attempt.
    playedOnce = true;
    Engine::InstantiateResult made = Engine::Instantiate(GetRuntime(), obj, nullptr, position + delta);
    if (made.object) Play(*made.object);
}

}  // namespace Tarvo::Tech
