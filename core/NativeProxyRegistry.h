#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
class PlatformBridge;
class Runtime;
}  // namespace Engine

namespace Vestra {

// Named persistent scene objects that receive the platform side's messages: the platform answers
// through PlatformBridge::SendMessageFromPlatform(name, method, argument), which reaches the
// handlers that the receiver component registered with RegisterMessage. Main thread only.
class NativeProxyRegistry {
public:
    explicit NativeProxyRegistry(::Engine::Runtime& runtime) : m_Runtime(runtime) {}

    // The receiver on the object with that name, created (object, receiver or both) when missing.
    template <typename T>
    T& GetOrAddNativeProxy(std::string_view name) {
        static_assert(std::is_base_of_v<::Engine::Component, T>, "a native proxy receiver is a component");
        ::Engine::GameObject& object = FindOrCreate(name);
        if (T* existing = object.GetComponent<T>()) return *existing;
        return object.AddComponent<T>();
    }
    // Removes the receiver, and the object once nothing else lives on it. False when there was none.
    template <typename T>
    bool RemoveNativeProxy(std::string_view name) {
        ::Engine::GameObject* object = Find(name);
        T* receiver = object ? object->GetComponent<T>() : nullptr;
        if (!receiver) return false;
        Remove(*object, *receiver);
        return true;
    }
    template <typename T>
    T* FindNativeProxy(std::string_view name) const {
        ::Engine::GameObject* object = Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // The bridge the platform answers through; none when the runtime has no PlatformBridge.
    ::Engine::PlatformBridge* Bridge() const;

private:
    // A live object with that name that is not being destroyed.
    ::Engine::GameObject* Find(std::string_view name) const;
    ::Engine::GameObject& FindOrCreate(std::string_view name);
    void Remove(::Engine::GameObject& object, ::Engine::Component& receiver);

    ::Engine::Runtime& m_Runtime;
};

}  // namespace Vestra
