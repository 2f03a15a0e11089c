#pragma once

namespace Engine {

class Runtime;

// An engine service run by the frame loop (physics, navigation, tweens, input...).
// Each hook runs at its fixed place in the frame; see docs/ARCHITECTURE.md.
class System {
public:
    virtual ~System() = default;
    virtual void OnBeginFrame(Runtime&) {}
    // After the components' fixed updates of each fixed step.
    virtual void OnFixedStep(Runtime&, float /*fixedDt*/) {}
    // Before the frame updates: input is read here.
    virtual void OnInput(Runtime&) {}
    // After the frame updates, before routines: agents move here.
    virtual void OnUpdate(Runtime&) {}
    // After routines, before late updates.
    virtual void OnTweens(Runtime&) {}
    // After the late updates.
    virtual void OnLateUpdate(Runtime&) {}
    // After end-of-frame routines and the destroy queue: the frame is final.
    virtual void OnEndFrame(Runtime&) {}
    // An object is about to be destroyed (its components are still alive).
    virtual void OnObjectDestroying(Runtime&, class GameObject&) {}
    // The active scene was replaced.
    virtual void OnSceneLoaded(Runtime&) {}
};

}  // namespace Engine
