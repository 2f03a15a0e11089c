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
// The cache, its lock and the quitting flag belong to the running runtime: a new run starts
// with none of them.
template <typename T>
class SingletonMB : public Engine::Component {
public:
    static T* Instance() {
        Engine::Runtime* rt = Engine::Runtime::Current();
        if (!rt) return nullptr;
        RunState& state = rt->PerRun<RunState>();
        std::lock_guard lock(state.lock);
        if (!state.instance) {
            state.instance = Engine::Ref<T>(rt->FindObjectOfType<T>());
            if (rt->FindObjectsOfType<T>(true).size() > 1)
                Engine::Log::Warning("There is more than one manager of this type in this scene : {}", ShortTypeName<T>());
        }
        return state.instance.Get();
    }
    // Activates or deactivates the manager's scene object.
    static void SetActive(bool active) {
        if (T* t = Instance()) t->GetGameObject().SetActive(active);
    }
    static bool IsQuitting() {
        RunState* state = Engine::CurrentPerRun<RunState>();
        return state && state->quitting;
    }

    void OnApplicationQuit() override { GetRuntime().template PerRun<RunState>().quitting = true; }

protected:
    // Subclasses clean up here; the destroy handler itself belongs to the base.
    virtual void OnDestroySpecific() {}
    void OnDestroy() final { OnDestroySpecific(); }

private:
    struct RunState {
        Engine::Ref<T> instance;
        std::mutex lock;
        bool quitting = false;
    };
};

// Same behaviour; kept as its own base for types whose fields use the richer serialiser.
template <typename T>
class SerializedSingletonMB : public SingletonMB<T> {};

}  // namespace Tarvo::Tech
