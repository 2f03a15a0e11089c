#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;
class Transform;
class Runtime;
class Collider;
class Routine;
struct RoutineHandle;

// Base of every behaviour on a scene object. The runtime calls the handlers below;
// see docs/ARCHITECTURE.md for their exact order within a frame.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *m_GameObject; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const;
    bool HasOwner() const { return m_GameObject != nullptr; }

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Creation handler: once, when the object is first active.
    virtual void Awake() {}
    virtual void OnEnable() {}
    // Once, before the first frame update of an enabled component.
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Routines run until they finish, are stopped, or this component is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // A named message handler, for messages sent to this object by name (platform answers).
    using MessageHandler = std::function<void(const std::string&)>;
    void RegisterMessage(std::string method, MessageHandler handler) {
        m_Messages[std::move(method)] = std::move(handler);
    }
    bool HandleMessage(const std::string& method, const std::string& argument);

    // The per-frame handlers a component can have; the runtime visits a component only in the
    // phases whose handler its type overrides.
    enum Phase : uint8_t { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4, kAllPhases = 7 };
    template <typename T>
    static constexpr uint8_t PhasesOf();

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;
    friend class ComponentRegistry;

    GameObject* m_GameObject = nullptr;
    uint64_t m_AttachOrder = 0;  // order among all components ever attached: for look-ups by type
    uint64_t m_AwakeOrder = 0;   // order of creation handlers: starts run in it
    uint8_t m_Phases = kAllPhases;  // of unknown type (built elsewhere): visited in every phase
    bool m_StartQueued = false;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnableSent = false;  // OnEnable ran without its OnDisable yet
    bool m_DestroyQueued = false;
    bool m_Dead = false;
    int m_RoutineCount = 0;
    std::unordered_map<std::string, MessageHandler> m_Messages;
};

// A handler counts as overridden unless `&T::Handler` is visibly the base's own; a private or
// overloaded handler cannot be told apart and keeps its phase.
template <typename T>
concept InheritsFixedUpdate = requires {
    { &T::FixedUpdate } -> std::same_as<void (Component::*)()>;
};
template <typename T>
concept InheritsUpdate = requires {
    { &T::Update } -> std::same_as<void (Component::*)()>;
};
template <typename T>
concept InheritsLateUpdate = requires {
    { &T::LateUpdate } -> std::same_as<void (Component::*)()>;
};

template <typename T>
constexpr uint8_t Component::PhasesOf() {
    return static_cast<uint8_t>((InheritsFixedUpdate<T> ? 0 : kFixedUpdatePhase) | (InheritsUpdate<T> ? 0 : kUpdatePhase) |
                                (InheritsLateUpdate<T> ? 0 : kLateUpdatePhase));
}

}  // namespace Engine
