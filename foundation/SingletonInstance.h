#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "foundation/TypeName.h"

namespace Tarvo::Tech {

// A persistent one-per-game object, kept across scene loads and created on demand.
// A second copy that arrives with a newly loaded scene destroys itself at its creation; its
// subclass creation and enable steps never run, so it cannot disturb the kept instance.
template <typename T>
class SingletonInstance : public Engine::Component {
public:
    static T* Instance() {
        Engine::Runtime* rt = Engine::Runtime::Current();
        if (!rt) return nullptr;
        Engine::Ref<T>& cache = rt->PerRun<RunState>().instance;
        if (!cache) {
            cache = Engine::Ref<T>(rt->FindObjectOfType<T>());
            if (!cache) cache = Engine::Ref<T>(&rt->CreateGameObject(ShortTypeName<T>()).template AddComponent<T>());
        }
        return cache.Get();
    }
    // The instance if there is one, without creating it.
    static T* ExistingInstance() {
        Engine::Runtime* rt = Engine::Runtime::Current();
        if (!rt) return nullptr;
        Engine::Ref<T>& cache = rt->PerRun<RunState>().instance;
        if (!cache) cache = Engine::Ref<T>(rt->FindObjectOfType<T>());
        return cache.Get();
    }

    bool IsKeptInstance() const { return m_Kept; }

    void Awake() final {
        Engine::Ref<T>& cache = GetRuntime().template PerRun<RunState>().instance;
        if (cache && cache.Get() != static_cast<T*>(this)) {
            GetRuntime().Destroy(GetGameObject());
            return;
        }
        cache = Engine::Ref<T>(static_cast<T*>(this));
        m_Kept = true;
        GetRuntime().DontDestroyOnLoad(GetGameObject());
        OnSingletonAwake();
    }
    void OnEnable() final {
        if (m_Kept) OnSingletonEnable();
    }
    void OnDisable() final {
        if (m_Kept) OnSingletonDisable();
    }

protected:
    // The subclass's creation handler: runs for the kept instance only.
    virtual void OnSingletonAwake() {}
    virtual void OnSingletonEnable() {}
    virtual void OnSingletonDisable() {}

private:
    // The kept instance of the running runtime: a new run finds or makes its own.
    struct RunState {
        Engine::Ref<T> instance;
    };
    bool m_Kept = false;
};

}  // namespace Tarvo::Tech
