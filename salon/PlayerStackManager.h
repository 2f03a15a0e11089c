#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "salon/ServiceType.h"

namespace Engine {
class GameObject;
}

namespace Tarvo::Tech {

namespace IdleArcade {
class UpgradeManager;
}
class StackItem;

// The items the player carries on its back, bottom first.
class PlayerStackManager : public Engine::Component {
public:
    struct Config {
        ServiceType Service = ServiceType::HAIRCUT;
        Engine::Template StackItem;
    };

    std::vector<Config> m_StackConfigs;
    Engine::Ref<Engine::GameObject> m_StackItemsParent;
    Engine::Vector3 m_PositionInStack;
    int32_t m_MaxLimit = 5;

    const std::vector<Engine::Ref<StackItem>>& ActiveStackList() const { return m_ActiveStackList; }
    // STACK_SIZE level + 4, recomputed on every read.
    int MaxLimit();
    // Adds one item that flies from `spawnTransform` onto the stack; logs
    // "MAX LIMIT OF STACKING REACHED" when full.
    void AddItemInStack(ServiceType type, Engine::GameObject& spawnTransform);
    // Removes the topmost item of `type`; false when the stack holds none.
    bool CheckAndStartInteraction(ServiceType type);
    void ThrowInDustbin(Engine::GameObject& dustbinModel, Engine::GameObject& insideLocation);
    void StopThrowingInGarbage();

protected:
    std::vector<Engine::Ref<StackItem>> m_ActiveStackList;
};

}  // namespace Tarvo::Tech
