#pragma once
#include <map>
#include <optional>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Template.h"
#include "foundation/Particles.h"
#include "foundation/SingletonInstance.h"

namespace Tarvo::Tech {

// Creates the game's particle effects by member, from a configured template or the current
// palette's. An effect with no template plays nothing (with a warning); effects remove
// themselves through DestroyParticleAfter on their templates.
class ParticleManager : public SingletonInstance<ParticleManager> {
public:
    struct Config {
        Particles particle = Particles::Confetti;
        Engine::Template prefab;
        Engine::Vector3 positionOffset;
        bool shouldLookInPalette = false;
    };

    std::vector<Config> particlesConfiguration;

    // A played copy at the scene root, at position + offset; none when there is nothing to play.
    Engine::Ref<Engine::GameObject> PlayParticle(Particles particle, Engine::Vector3 position,
                                                 std::optional<Engine::Quaternion> rotation = std::nullopt,
                                                 std::optional<Engine::Vector3> localScale = std::nullopt);
    // An unplayed copy under `parent` (the root when none), at local position + offset.
    Engine::Ref<Engine::GameObject> SpawnParticle(Particles particle, Engine::GameObject* parent, Engine::Vector3 position,
                                                  std::optional<Engine::Quaternion> rotation = std::nullopt,
                                                  std::optional<Engine::Vector3> localScale = std::nullopt);
    // PlayParticle after `timeOffset` game seconds, without rotation or scale.
    void PlayParticleAfter(Particles particle, Engine::Vector3 position, float timeOffset);

    const std::map<Particles, Config>& ConfiguredParticles() const { return m_Particles; }

protected:
    void OnSingletonAwake() override;

private:
    // The config and its template, or none (logged) when either is missing.
    const Config* Resolve(Particles particle, Engine::Template& out) const;
    Engine::Routine PlayAfter(Particles particle, Engine::Vector3 position, float timeOffset);

    std::map<Particles, Config> m_Particles;
};

}  // namespace Tarvo::Tech
