/*
 * Forwards movement requests and path queries to the NavigationSystem, which is held only between
 * OnEnable and OnDisable. Without it, requests do nothing or return false, and queries give zero
 * or false. Settings live in the fields here; a setter that affects steering stores its value
 * first and then notifies the system, and CrowdParams packs the current values.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationSystem.h"

namespace Engine {

void NavMeshAgent::OnEnable() {
    m_System = GetRuntime().GetSystem<NavigationSystem>();
    if (!m_System) {
        Log::Warning("NavMeshAgent on '{}': the runtime has no NavigationSystem, so the agent cannot move",
                     GetGameObject().Name());
        return;
    }
    m_System->Register(*this);
}

// The pointer is still null here if OnEnable found no system. Clearing it turns later calls into
// no-ops.
void NavMeshAgent::OnDisable() {
    if (m_System) m_System->Unregister(*this);
    m_System = nullptr;
}

bool NavMeshAgent::SetDestination(Vector3 target) { return m_System && m_System->SetDestination(*this, target); }

void NavMeshAgent::Move(Vector3 offset) {
    if (m_System) m_System->Move(*this, offset);
}

bool NavMeshAgent::Warp(Vector3 position) { return m_System && m_System->Warp(*this, position); }

void NavMeshAgent::ResetPath() {
    if (m_System) m_System->ResetPath(*this);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    m_IsStopped = stopped;
    ParamsChanged();
}

float NavMeshAgent::RemainingDistance() const { return m_System ? m_System->RemainingDistance(*this) : 0.f; }
bool NavMeshAgent::PathPending() const { return m_System && m_System->PathPending(*this); }
bool NavMeshAgent::HasPath() const { return m_System && m_System->HasPath(*this); }
Vector3 NavMeshAgent::Velocity() const { return m_System ? m_System->Velocity(*this) : Vector3::Zero(); }

// With a stopping distance of 0.5 and 0.4 left, an agent that has a path still counts as walking
// until its velocity is exactly zero. A failed path has infinite distance left, so it does not
// count as arrived. Enabled without a system, the distance is 0 and there is no path, which passes
// for any stopping distance that isn't negative.
bool NavMeshAgent::HasArrived() const {
    if (!IsActiveAndEnabled()) return true;
    return !PathPending() && RemainingDistance() <= StoppingDistance() &&
           (!HasPath() || Velocity().SqrMagnitude() == 0.f);
}

void NavMeshAgent::SetSpeed(float speed) {
    m_Speed = speed;
    ParamsChanged();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    m_Acceleration = acceleration;
    ParamsChanged();
}

void NavMeshAgent::SetRadius(float radius) {
    m_Radius = radius;
    ParamsChanged();
}

void NavMeshAgent::SetHeight(float height) {
    m_Height = height;
    ParamsChanged();
}

void NavMeshAgent::SetObstacleAvoidance(NavAvoidance quality) {
    m_ObstacleAvoidance = quality;
    ParamsChanged();
}

NavAgentParams NavMeshAgent::CrowdParams() const {
    NavAgentParams params;
    params.radius = m_Radius;
    params.height = m_Height;
    // Stopping only caps the speed handed out: m_Speed keeps, say, 3.5 while this gives 0, so
    // resuming restores it, and a SetSpeed made while stopped takes effect then.
    params.maxSpeed = m_IsStopped ? 0.f : m_Speed;
    params.maxAcceleration = m_Acceleration;
    params.avoidance = m_ObstacleAvoidance;
    return params;
}

// Does nothing while disabled; the new value simply stays in its field.
void NavMeshAgent::ParamsChanged() {
    if (m_System) m_System->ParamsChanged(*this);
}

}  // namespace Engine
