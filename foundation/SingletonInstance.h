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
        if (!Cache()) {
            Engine::Runtime* rt = Engine::Runtime::Current();
            if (!rt) return nullptr;
            Cache() = rt->FindObjectOfType<T>();
            if (!Cache()) Cache() = &rt->CreateGameObject(ShortTypeName<T>()).template AddComponent<T>();
        }
        return Cache().Get();
    }
    // The instance if there is one, without creating it.
    static T* ExistingInstance() {
        if (!Cache()) {
            if (Engine::Runtime* rt = Engine::Runtime::Current()) Cache() = rt->FindObjectOfType<T>();
        }
        return Cache().Get();
    }
    static void ResetForTests() { Cache().Reset(); }

    bool IsKeptInstance() const { return m_Kept; }

    void Awake() final {
        if (Cache() && Cache().Get() != static_cast<T*>(this)) {
            GetRuntime().Destroy(GetGameObject());
            return;
        }
        Cache() = static_cast<T*>(this);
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
    static Engine::Ref<T>& Cache() {
        static Engine::Ref<T> instance;
        return instance;
    }
    bool m_Kept = false;
};

}  // namespace Tarvo::Tech
