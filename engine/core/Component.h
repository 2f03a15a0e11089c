#pragma once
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

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;

    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnableSent = false;  // OnEnable ran without its OnDisable yet
    bool m_DestroyQueued = false;
    bool m_Dead = false;
    int m_RoutineCount = 0;
    std::unordered_map<std::string, MessageHandler> m_Messages;
};

}  // namespace Engine
