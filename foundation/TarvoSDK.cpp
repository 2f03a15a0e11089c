/*
 * Collects manager components from child objects and starts them in list order. On waking, the
 * kept instance fills the list if it is empty, registers one manager per child, then calls Init
 * unless m_InitOnAwake is off. Registration feeds both a type lookup and an ordered list, and Init
 * walks the latter.
 */
#include "foundation/TarvoSDK.h"

#include "engine/base/Log.h"

namespace Tarvo::Tech {

namespace {
// Returns the first living match, so a second manager on the same object is not picked up.
Engine::Component* ManagerOn(Engine::GameObject& object) {
    for (auto& c : object.Components())
        if (c->IsAlive() && dynamic_cast<ITarvoManager*>(c.get())) return c.get();
    return nullptr;
}
}  // namespace

void TarvoSDK::OnSingletonAwake() {
    if (m_ManagerTransforms.empty()) AutoFillManagers();
    for (auto& child : m_ManagerTransforms) {
        if (!child) continue;
        if (Engine::Component* manager = ManagerOn(*child)) Register(*manager);
        else Engine::Log::Error("TarvoSDK: child '{}' carries no manager", child->Name());
    }
    if (m_InitOnAwake) Init();
}

void TarvoSDK::Register(Engine::Component& manager) {
    // typeid on a reference to a polymorphic object gives its runtime type, so managers are keyed
    // by concrete class rather than as Component.
    std::type_index type(typeid(manager));
    if (m_ManagerDict.count(type)) {
        Engine::Log::Error("TarvoSDK: a second manager of the same type on '{}' is not registered",
                           manager.GetGameObject().Name());
        return;
    }
    m_ManagerDict.emplace(type, Engine::Ref<Engine::Component>(manager));
    m_OrderedManagers.emplace_back(manager);
}

void TarvoSDK::Init() {
    if (m_Initialised) return;
    // Set before the loop so that a manager calling back into Init() does not start the others
    // twice.
    m_Initialised = true;
    for (auto& manager : m_OrderedManagers)
        if (manager) dynamic_cast<ITarvoManager&>(*manager).Init();
}

void TarvoSDK::AutoFillManagers() {
    m_ManagerTransforms.clear();
    for (Engine::GameObject* child : GetTransform().Children())
        if (ManagerOn(*child)) m_ManagerTransforms.emplace_back(child);
}

}  // namespace Tarvo::Tech
