#pragma once
#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Template.h"

namespace Tarvo::Tech {

// Plays and stops the effects of an object; creates one copy of a template the first time asked.
class ParticleEffectManager : public Engine::Component {
public:
    bool playedOnce = false;

    // Every effect on the object and below it.
    static void Play(Engine::GameObject& obj);
    static void Stop(Engine::GameObject& obj);
    // Only the first call on this instance creates and plays a copy, at position + delta.
    void InstantiateAndPlayOnce(const Engine::Template& obj, Engine::Vector3 position, Engine::Vector3 delta);
};

}  // namespace Tarvo::Tech
