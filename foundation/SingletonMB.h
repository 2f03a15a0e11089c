#pragma once
#include <mutex>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "foundation/TypeName.h"

namespace Tarvo::Tech {

// A manager that belongs to the loaded scene, found there on first use and never created on
// demand. The cache is a handle, so a destroyed manager reads as none and is looked up again.
template <typename T>
class SingletonMB : public Engine::Component {
public:
    static T* Instance() {
        std::lock_guard lock(Lock());
        if (!Cache()) {
            Engine::Runtime* rt = Engine::Runtime::Current();
            if (!rt) return nullptr;
            Cache() = rt->FindObjectOfType<T>();
            if (rt->FindObjectsOfType<T>(true).size() > 1)
                Engine::Log::Warning("There is more than one manager of this type in this scene : {}", ShortTypeName<T>());
        }
        return Cache().Get();
    }
    // Activates or deactivates the manager's scene object.
    static void SetActive(bool active) {
        if (T* t = Instance()) t->GetGameObject().SetActive(active);
    }
    static bool IsQuitting() { return Quitting(); }
    // Forgets the cache and the quitting flag (tests start new runs in one process).
    static void ResetForTests() {
        Cache().Reset();
        Quitting() = false;
    }

    void OnApplicationQuit() override { Quitting() = true; }

protected:
    // Subclasses clean up here; the destroy handler itself belongs to the base.
    virtual void OnDestroySpecific() {}
    void OnDestroy() final { OnDestroySpecific(); }

private:
    static Engine::Ref<T>& Cache() {
        static Engine::Ref<T> instance;
        return instance;
    }
    static std::mutex& Lock() {
        static std::mutex m;
        return m;
    }
    static bool& Quitting() {
        static bool quitting = false;
        return quitting;
    }
};

// Same behaviour; kept as its own base for types whose fields use the richer serialiser.
template <typename T>
class SerializedSingletonMB : public SingletonMB<T> {};

}  // namespace Tarvo::Tech
