#include "app/ArrowFollower.h"

#include <fmt/format.h>

#include "app/Autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "salon/OnboardingManager.h"
#include "salon/PlayerController.h"

namespace Salon {

using Tarvo::Tech::OnboardingManager;
using Tarvo::Tech::PlayerController;

namespace {

std::string Seconds(double at) { return at < 0 ? std::string("-") : fmt::format("{:.2f}", at); }

}  // namespace

void ArrowFollower::OnSceneLoaded(Engine::Runtime& runtime) {
    m_StartTapped = false;
    m_SceneLoadedAt = runtime.GetClock().Time();
    m_Target.Reset();
    m_Arrived = false;
    m_Steering.Clear();
}

void ArrowFollower::NoteMilestones(Engine::Runtime& runtime) {
    const double now = runtime.GetClock().Time();
    if (const auto* journal = runtime.GetSystem<Engine::EventJournal>()) {
        if (m_Reached.firstCustomerServed < 0 && journal->Count("customer_served") > 0) m_Reached.firstCustomerServed = now;
        // The first chair comes free with a new salon; the second is the first one paid for.
        if (m_Reached.chairBought < 0 && journal->Count("chair_unlocked") > 1) m_Reached.chairBought = now;
    }
    if (const OnboardingManager* onboarding = OnboardingManager::Instance()) {
        m_Step = onboarding->CurrentState().InteractionNumber;
        m_Steps = static_cast<int>(onboarding->m_OnboardingInteractions.size());
        m_Waiting = !onboarding->CurrentState().InteractionStatus;
        if (m_Reached.tutorialFinished < 0 && onboarding->IsFinished()) m_Reached.tutorialFinished = now;
    }
}

void ArrowFollower::OnBeginFrame(Engine::Runtime& runtime) {
    NoteMilestones(runtime);
    MatchPlayerControls(m_Input, m_Steering);
    // The start screen asks for a tap before anything else, and a new player gives it.
    if (!m_StartTapped && !m_Input.Tapping()) {
        const std::optional<bool> tapped = TapStartScreen(runtime, m_Input);
        // None a second into the scene: this scene has no start screen.
        if ((tapped && *tapped) || (!tapped && runtime.GetClock().Time() - m_SceneLoadedAt > 1.0)) m_StartTapped = true;
    }
    const OnboardingManager* onboarding = OnboardingManager::Instance();
    PlayerController* player = PlayerController::Instance();
    Engine::GameObject* target = onboarding && onboarding->CanPoint() ? onboarding->ArrowTarget() : nullptr;
    if (!target || !player) {
        // No arrow: the tutorial waits for the game, and so does the follower, where it stands.
        if (m_Target) {
            m_Target.Reset();
            m_Arrived = false;
            m_Steering.Clear();
            m_Input.Release();
        }
        if (m_Input.Tapping()) m_Input.ApplyTap(runtime);
        return;
    }
    const Engine::Transform& body = player->GetTransform();
    if (target != m_Target.Get()) {
        m_Target = Engine::RefTo(target);
        m_Arrived = false;
        m_Steering.SetTarget(runtime, Autopilot::TargetFor(*target), body.Position());
    }
    Engine::Vector2 direction;
    // Once there it lets go and stays, as a person who reached the arrow's end would.
    if (!m_Arrived) {
        direction = m_Steering.Update(runtime, body.Position(), body.Forward(), runtime.GetClock().DeltaTime());
        m_Arrived = m_Steering.Arrived(body.Position());
        if (m_Arrived) direction = {};
    }
    m_Input.SetDirection(direction);
    m_Input.Apply(runtime);
}

std::string ArrowFollower::Line() const {
    return fmt::format("tutorial_step={}/{} waiting={} first_customer_served_at={} chair_bought_at={} tutorial_finished_at={}",
                       m_Step, m_Steps, m_Waiting ? 1 : 0, Seconds(m_Reached.firstCustomerServed),
                       Seconds(m_Reached.chairBought), Seconds(m_Reached.tutorialFinished));
}

ArrowFollower& InstallArrowFollower(Engine::Runtime& runtime) {
    if (ArrowFollower* follower = runtime.GetSystem<ArrowFollower>()) return *follower;
    return runtime.AddSystem<ArrowFollower>();
}

}  // namespace Salon
