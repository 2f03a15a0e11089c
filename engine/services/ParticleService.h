#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/services/History.h"

namespace Engine {

class ParticleEmitter;
class Runtime;

struct ParticlePlay {
    std::string effect;
    Vector3 position;
    Color color;
    int64_t frame = 0;
    double time = 0;  // game time
};

// An effect that is showing now, for the front-end to draw as a simple burst.
struct ParticleBurst {
    uint64_t id = 0;
    std::string effect;
    Vector3 position;  // follows the emitter while it lives
    Color color;
    float age = 0;  // game seconds since it started
    float duration = 1;
    bool looping = false;
    Ref<ParticleEmitter> emitter;  // none for one-shots
    float Progress() const { return looping || duration <= 0 ? 0.f : (age >= duration ? 1.f : age / duration); }
};

// Records every particle effect played and keeps the live bursts. Ages advance in game time.
class ParticleService : public System {
public:
    explicit ParticleService(Runtime& runtime, size_t historyCapacity = 256);

    // A one-shot at a world position; returns the burst id.
    uint64_t PlayAt(std::string effect, Vector3 position, Color color = Color::White(), float duration = 1.f);
    void Stop(uint64_t burst);
    bool IsActive(uint64_t burst) const;

    const History<ParticlePlay>& Played() const { return m_Played; }
    const std::vector<ParticleBurst>& ActiveBursts() const { return m_Bursts; }

    void OnUpdate(Runtime& runtime) override;

private:
    friend class ParticleEmitter;
    uint64_t Start(ParticleEmitter& emitter);
    uint64_t Add(ParticleBurst burst);

    Runtime& m_Runtime;
    History<ParticlePlay> m_Played;
    std::vector<ParticleBurst> m_Bursts;
    uint64_t m_NextId = 1;
};

}  // namespace Engine
