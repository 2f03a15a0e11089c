#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"

namespace Engine {
class Runtime;
}

namespace Tarvo::Tech {

// Fixed pools of inactive copies for the visuals spawned all the time (coins, bills):
// made once, handed out while inactive, returned by deactivating them.
class ObjectPool {
public:
    static constexpr int kCoinPoolSize = 50;
    static constexpr int kBillPoolSize = 60;

    // `count` inactive copies of `prefab` at `parent`'s position, without rotation, under `parent`
    // (at the origin of the scene root when none). Returns how many were made.
    static int Fill(Engine::Runtime& runtime, const Engine::Template& prefab, Engine::GameObject* parent, int count,
                    std::vector<Engine::Ref<Engine::GameObject>>& pool);
    // The first pooled object that is not active; none when all are in use.
    static Engine::GameObject* TakeFree(const std::vector<Engine::Ref<Engine::GameObject>>& pool);
    static int CountFree(const std::vector<Engine::Ref<Engine::GameObject>>& pool);
};

}  // namespace Tarvo::Tech
