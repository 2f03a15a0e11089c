#pragma once
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/ITarvoManager.h"
#include "foundation/SingletonInstance.h"

namespace Tarvo::Tech {

// The persistent registry of the game's managers: the children that carry them, started once in
// their configured order and handed out by concrete type.
class TarvoSDK : public SingletonInstance<TarvoSDK> {
public:
    bool m_InitOnAwake = true;
    std::vector<Engine::Ref<Engine::GameObject>> m_ManagerTransforms;

    // The manager whose concrete type is exactly T; an unregistered type is an error.
    template <typename T>
    T& GetManager() {
        auto it = m_ManagerDict.find(std::type_index(typeid(T)));
        if (it == m_ManagerDict.end() || !it->second)
            throw std::out_of_range("TarvoSDK: no manager of type " + ShortTypeName<T>() + " is registered");
        return dynamic_cast<T&>(*it->second);
    }
    // The manager whose concrete type is exactly T, or none when it is not registered.
    template <typename T>
    T* TryGetManager() const {
        auto it = m_ManagerDict.find(std::type_index(typeid(T)));
        return it == m_ManagerDict.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
    }
    // The running game's manager of type T: none when there is no registry or no such manager.
    template <typename T>
    static T* TryGet() {
        TarvoSDK* sdk = ExistingInstance();
        return sdk ? sdk->TryGetManager<T>() : nullptr;
    }

    // Init() of every manager in start order; runs once.
    void Init();
    // Fills m_ManagerTransforms with the direct children that carry a manager, in child order.
    void AutoFillManagers();
    const std::vector<Engine::Ref<Engine::Component>>& OrderedManagers() const { return m_OrderedManagers; }

protected:
    void OnSingletonAwake() override;

private:
    void Register(Engine::Component& manager);

    std::vector<Engine::Ref<Engine::Component>> m_OrderedManagers;  // each is also an ITarvoManager
    std::unordered_map<std::type_index, Engine::Ref<Engine::Component>> m_ManagerDict;
    bool m_Initialised = false;
};

}  // namespace Tarvo::Tech
