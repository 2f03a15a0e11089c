/*
 * Builds pools of reusable objects and finds free ones, with the active flag as the sole record of
 * use. TakeFree does not activate what it returns, so the caller must do so before asking again or
 * it gets the same object.
 */
#include "salon/ObjectPool.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"

namespace Tarvo::Tech {

int ObjectPool::Fill(Engine::Runtime& runtime, const Engine::Template& prefab, Engine::GameObject* parent, int count,
                     std::vector<Engine::Ref<Engine::GameObject>>& pool) {
    if (!prefab) {
        Engine::Log::Error("ObjectPool: no template to fill a pool of {} with", count);
        return 0;
    }
    const Engine::Vector3 at = parent ? parent->GetTransform().Position() : Engine::Vector3::Zero();
    int made = 0;
    for (int i = 0; i < count; ++i) {
        Engine::InstantiateResult copy =
            Engine::Instantiate(runtime, prefab, parent, at, Engine::Quaternion::Identity());
        if (!copy.object) break;  // a bad template fails every time; its error is logged once
        copy.object->SetActive(false);
        // Copies are appended, so filling a pool that already has objects enlarges it.
        pool.emplace_back(copy.object);
        ++made;
    }
    return made;
}

Engine::GameObject* ObjectPool::TakeFree(const std::vector<Engine::Ref<Engine::GameObject>>& pool) {
    for (const auto& object : pool)
        if (object && !object->ActiveSelf()) return object.Get();
    return nullptr;
}

// Uses the same test as TakeFree, so a count above zero means TakeFree will find an object.
int ObjectPool::CountFree(const std::vector<Engine::Ref<Engine::GameObject>>& pool) {
    int free = 0;
    for (const auto& object : pool)
        if (object && !object->ActiveSelf()) ++free;
    return free;
}

}  // namespace Tarvo::Tech
