/*
 * Keeps the bursts showing now and a bounded history of those played. PlayAt and Start both fill
 * in a burst and pass it to Add, which gives it an id and records it; OnUpdate then ages it until
 * it finishes or Stop removes it.
 */
#include "engine/services/ParticleService.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/services/ParticleEmitter.h"

namespace Engine {

ParticleService::ParticleService(Runtime& runtime, size_t historyCapacity)
    : m_Runtime(runtime), m_Played(historyCapacity) {}

uint64_t ParticleService::Add(ParticleBurst burst) {
    // Ids start at 1, which leaves 0 free to mean no burst.
    burst.id = m_NextId++;
    const Clock& clock = m_Runtime.GetClock();
    // The history entry copies from the burst, so it must be made before the move below.
    m_Played.Push({burst.effect, burst.position, burst.color, clock.FrameCount(), clock.Time()});
    m_Bursts.push_back(std::move(burst));
    return m_Bursts.back().id;
}

uint64_t ParticleService::PlayAt(std::string effect, Vector3 position, Color color, float duration) {
    ParticleBurst burst;
    burst.effect = std::move(effect);
    burst.position = position;
    burst.color = color;
    burst.duration = duration;
    return Add(std::move(burst));
}

uint64_t ParticleService::Start(ParticleEmitter& emitter) {
    ParticleBurst burst;
    burst.effect = emitter.m_Effect;
    burst.position = emitter.GetTransform().Position();
    burst.color = emitter.m_Color;
    burst.duration = emitter.m_Duration;
    burst.looping = emitter.m_Looping;
    // This reference lets OnUpdate move the burst along with its emitter; one-shots leave it empty
    // and stay put.
    burst.emitter = emitter;
    return Add(std::move(burst));
}

void ParticleService::Stop(uint64_t burst) {
    std::erase_if(m_Bursts, [burst](const ParticleBurst& b) { return b.id == burst; });
}

bool ParticleService::IsActive(uint64_t burst) const {
    return burst != 0 &&
           std::any_of(m_Bursts.begin(), m_Bursts.end(), [burst](const ParticleBurst& b) { return b.id == burst; });
}

void ParticleService::OnUpdate(Runtime& runtime) {
    const float dt = runtime.GetClock().DeltaTime();
    for (ParticleBurst& b : m_Bursts) {
        // A burst of 1 s at 0.25 s per frame is removed in its fourth update; the small tolerance
        // below keeps rounding from adding a fifth.
        b.age += dt;
        // Once the emitter is gone, the burst keeps its last position.
        if (ParticleEmitter* e = b.emitter.Get()) b.position = e->GetTransform().Position();
    }
    // Emitters take their own bursts away when disabled, so only finished ones go here.
    std::erase_if(m_Bursts, [](const ParticleBurst& b) { return !b.looping && b.age >= b.duration - 1e-5f; });
}

}  // namespace Engine
