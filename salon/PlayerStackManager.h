#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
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
    std::map<ServiceType, Config> m_ConfigToDict;
    Engine::Ref<IdleArcade::UpgradeManager> m_UpgradeManager;  // taken from TarvoSDK when unset
    float m_ThrowInterval = 0.6f;                             // seconds between two items thrown away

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
    bool IsThrowing() const { return static_cast<bool>(c_ThrowGarbageRoutine); }
    int Count() const { return static_cast<int>(m_ActiveStackList.size()); }
    bool IsFull() { return Count() >= MaxLimit(); }

    void Awake() override;
    void Start() override;
    void OnDisable() override;

protected:
    std::vector<Engine::Ref<StackItem>> m_ActiveStackList;
    Engine::RoutineHandle c_ThrowGarbageRoutine;
    Engine::Ref<Engine::GameObject> m_BinModel;
    Engine::Vector3 m_BinInitialScale{1, 1, 1};

private:
    // Takes the item at `index` out of the list and closes the gap above it.
    StackItem* TakeOut(size_t index);
    void ShrinkAndDestroy(StackItem& item);
    void SendToBin(StackItem& item, Engine::GameObject& dustbinModel, Engine::GameObject& insideLocation);
    Engine::Routine ThrowRoutine(Engine::Ref<Engine::GameObject> dustbinModel, Engine::Ref<Engine::GameObject> insideLocation);
    void BuildConfigDict();
};

}  // namespace Tarvo::Tech
