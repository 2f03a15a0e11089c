#pragma once
#include <string>

#include "app/AutopilotInput.h"
#include "app/AutopilotSteering.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace Salon {

// The strictest new player: it walks to whatever the tutorial's arrow points at, through the
// on-screen stick a person uses, and stands there until the arrow points somewhere else. While
// the arrow is hidden it waits where it is. It never taps, serves or buys on its own, so a
// tutorial it cannot finish is one that leaves a player stuck.
class ArrowFollower : public Engine::System {
public:
    // Game seconds at which the run first did each thing; negative while it has not.
    struct Milestones {
        double firstCustomerServed = -1;
        double chairBought = -1;  // a chair paid for with coins (the first one is free)
        double tutorialFinished = -1;
    };

    const Milestones& Reached() const { return m_Reached; }
    // The step the arrow points at now, or none.
    Engine::GameObject* Target() const { return m_Target.Get(); }
    // Standing at (or in) the current step.
    bool Arrived() const { return m_Arrived; }
    AutopilotInput& Input() { return m_Input; }

    // "tutorial_step=3/9 waiting=0 first_customer_served_at=12.4 chair_bought_at=40.1 tutorial_finished_at=-"
    std::string Line() const;

    void OnBeginFrame(Engine::Runtime& runtime) override;
    void OnSceneLoaded(Engine::Runtime& runtime) override;

private:
    void NoteMilestones(Engine::Runtime& runtime);

    AutopilotInput m_Input;
    AutopilotSteering m_Steering;
    Engine::Ref<Engine::GameObject> m_Target;
    bool m_Arrived = false;
    bool m_StartTapped = false;
    double m_SceneLoadedAt = 0;
    Milestones m_Reached;
    int m_Step = 0;
    int m_Steps = 0;
    bool m_Waiting = false;
};

// Adds the follower to the runtime (once).
ArrowFollower& InstallArrowFollower(Engine::Runtime& runtime);

}  // namespace Salon
