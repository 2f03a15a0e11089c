/*
 * Finds, creates and removes the named scene objects behind the header's templates. Lookup is by
 * name among objects not being destroyed, and removal spares an object that something else still
 * uses.
 */
#include "core/NativeProxyRegistry.h"

#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"

namespace Vestra {

::Engine::PlatformBridge* NativeProxyRegistry::Bridge() const {
    return m_Runtime.GetSystem<::Engine::PlatformBridge>();
}

::Engine::GameObject* NativeProxyRegistry::Find(std::string_view name) const {
    ::Engine::GameObject* found = nullptr;
    m_Runtime.ForEachObject([&](::Engine::GameObject& g) {
        // The first match is kept when several objects share the name.
        if (!found && !g.IsDestroying() && g.Name() == name) found = &g;
    });
    return found;
}

::Engine::GameObject& NativeProxyRegistry::FindOrCreate(std::string_view name) {
    if (::Engine::GameObject* existing = Find(name)) return *existing;
    ::Engine::GameObject& created = m_Runtime.CreateGameObject(std::string(name));
    // Keeps the object across scene loads, so later platform messages still find it.
    m_Runtime.DontDestroyOnLoad(created);
    return created;
}

void NativeProxyRegistry::Remove(::Engine::GameObject& object, ::Engine::Component& receiver) {
    size_t others = 0;
    for (auto& c : object.Components())
        if (c.get() != &receiver && c->IsAlive()) ++others;
    // Other live components or child objects keep the object; then only the receiver is destroyed.
    if (others == 0 && object.GetTransform().Children().empty())
        m_Runtime.Destroy(object);
    else
        m_Runtime.Destroy(receiver);
}

}  // namespace Vestra
