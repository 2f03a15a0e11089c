/*
 * Creates particle effects from a map that is built at singleton start from the configured list.
 * PlayParticle and SpawnParticle both go through Resolve, which finds the entry and chooses its
 * template; the first then plays the copy, while the second attaches it to a parent and leaves
 * playing to the caller. PlayParticleAfter waits in a routine and resolves when the wait ends, so
 * a palette change during the delay counts.
 */
#include "salon/ParticleManager.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "foundation/PaletteManager.h"
#include "salon/ParticleEffectManager.h"

namespace Tarvo::Tech {

namespace {
void ApplyScale(Engine::GameObject& object, const std::optional<Engine::Vector3>& localScale) {
    if (localScale) object.GetTransform().SetLocalScale(*localScale);
}
}  // namespace

// The map holds copies of the entries, so later edits to particlesConfiguration have no effect on
// it. emplace does not overwrite, which is why the first of two equal entries wins.
void ParticleManager::OnSingletonAwake() {
    m_Particles.clear();
    for (const Config& config : particlesConfiguration)
        if (!m_Particles.emplace(config.particle, config).second)
            Engine::Log::Error("ParticleManager: particlesConfiguration has a second entry for {}; the first one is used",
                               kParticlesNames.ToName(config.particle));
}

const ParticleManager::Config* ParticleManager::Resolve(Particles particle, Engine::Template& out) const {
    auto it = m_Particles.find(particle);
    if (it == m_Particles.end()) {
        Engine::Log::Warning("ParticleManager: no config for {}; nothing plays", kParticlesNames.ToName(particle));
        return nullptr;
    }
    const Config& config = it->second;
    if (config.shouldLookInPalette) {
        PaletteManager* palette = PaletteManager::Instance();
        // Asked for on each call and not cached, so the next effect follows a palette change. No
        // palette manager gives an empty template and ends in the same warning as a missing one.
        out = palette ? palette->ParticlePrefabFromPalette(particle) : Engine::Template{};
        if (!out) {
            Engine::Log::Warning("ParticleManager: the current palette has no template for {}; nothing plays",
                                 kParticlesNames.ToName(particle));
            return nullptr;
        }
    } else {
        out = config.prefab;
        if (!out) {
            Engine::Log::Warning("ParticleManager: the config of {} names no template; nothing plays", kParticlesNames.ToName(particle));
            return nullptr;
        }
    }
    // Points into m_Particles, so it is valid until the map is refilled.
    return &config;
}

Engine::Ref<Engine::GameObject> ParticleManager::PlayParticle(Particles particle, Engine::Vector3 position,
                                                              std::optional<Engine::Quaternion> rotation,
                                                              std::optional<Engine::Vector3> localScale) {
    Engine::Template prefab;
    const Config* config = Resolve(particle, prefab);
    if (!config) return nullptr;
    Engine::InstantiateResult made =
        Engine::Instantiate(GetRuntime(), prefab, nullptr, position + config->positionOffset, rotation);
    if (!made.object) return nullptr;
    ApplyScale(*made.object, localScale);
    ParticleEffectManager::Play(*made.object);
    return made.object;
}

Engine::Ref<Engine::GameObject> ParticleManager::SpawnParticle(Particles particle, Engine::GameObject* parent,
                                                               Engine::Vector3 position,
                                                               std::optional<Engine::Quaternion> rotation,
                                                               std::optional<Engine::Vector3> localScale) {
    Engine::Template prefab;
    const Config* config = Resolve(particle, prefab);
    if (!config) return nullptr;
    Engine::InstantiateResult made = Engine::Instantiate(GetRuntime(), prefab, parent);
    if (!made.object) return nullptr;
    Engine::Transform& t = made.object->GetTransform();
    // The offset counts in the parent's space here, unlike in PlayParticle: under a parent scaled
    // by 2, an offset of 1 becomes 2 world units.
    t.SetLocalPosition(position + config->positionOffset);
    if (rotation) t.SetLocalRotation(*rotation);
    ApplyScale(*made.object, localScale);
    return made.object;
}

void ParticleManager::PlayParticleAfter(Particles particle, Engine::Vector3 position, float timeOffset) {
    // A request made while this component is inactive or disabled is dropped, not postponed.
    if (IsActiveAndEnabled()) StartRoutine(PlayAfter(particle, position, timeOffset));
}

Engine::Routine ParticleManager::PlayAfter(Particles particle, Engine::Vector3 position, float timeOffset) {
    co_await Engine::WaitForSeconds{timeOffset};
    PlayParticle(particle, position);
}

}  // namespace Tarvo::Tech
