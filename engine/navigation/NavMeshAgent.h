#pragma once
#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/navigation/NavAgentParams.h"

namespace Engine {

class ComponentRegistry;
class NavigationSystem;

// Walks its object over the navigation surface: to a destination along a path, steering around
// other agents, or by offsets for a player. The runtime's NavigationSystem moves it once a frame,
// after the frame updates; while it is disabled it is out of the crowd.
class NavMeshAgent : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Plans a path to the surface point nearest `target`; false when none is near it or the
    // agent is not on the surface. The path may take a few frames: PathPending() meanwhile.
    bool SetDestination(Vector3 target);
    Vector3 Destination() const { return m_Destination; }
    // Moves by `offset` at once, sliding along walls and edges: it never leaves the surface.
    void Move(Vector3 offset);
    // Puts the agent at the surface point nearest `position` and drops its path.
    bool Warp(Vector3 position);
    void ResetPath();
    // Stopped agents slow down and wait, keeping their path until resumed.
    bool IsStopped() const { return m_IsStopped; }
    void SetIsStopped(bool stopped);

    // Path length left: 0 without a destination, infinite while the path is pending or failed.
    float RemainingDistance() const;
    bool PathPending() const;
    bool HasPath() const;
    Vector3 Velocity() const;
    bool IsOnNavMesh() const { return m_CrowdIndex >= 0; }
    // Walking nowhere: no path being planned, within stopping distance, and either without a path
    // or standing still. A disabled agent (parked out of the crowd) counts as arrived.
    bool HasArrived() const;

    float Speed() const { return m_Speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration);
    // Degrees a second the agent turns towards where it is going.
    float AngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { m_AngularSpeed = degreesPerSecond; }
    // The agent arrives (and stops) this far from its destination.
    float StoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float distance) { m_StoppingDistance = distance; }
    // For keeping clear of other agents; walls keep the surface's build radius away.
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);
    bool UpdateRotation() const { return m_UpdateRotation; }
    void SetUpdateRotation(bool update) { m_UpdateRotation = update; }
    NavAvoidance ObstacleAvoidance() const { return m_ObstacleAvoidance; }
    void SetObstacleAvoidance(NavAvoidance quality);

private:
    friend class NavigationSystem;
    friend void RegisterNavigationComponents(ComponentRegistry&);
    enum class Motion { Idle, Moving, Arrived, Failed };

    NavAgentParams CrowdParams() const;
    void ParamsChanged();

    float m_Speed = 3.5f;
    float m_Acceleration = 8.f;
    float m_AngularSpeed = 120.f;
    float m_StoppingDistance = 0.f;
    float m_Radius = 0.4f;
    float m_Height = 2.f;
    bool m_UpdateRotation = true;
    NavAvoidance m_ObstacleAvoidance = NavAvoidance::Medium;

    // Kept by the navigation system.
    NavigationSystem* m_System = nullptr;  // the runtime's, set while enabled
    int m_CrowdIndex = -1;
    Motion m_Motion = Motion::Idle;
    bool m_IsStopped = false;
    Vector3 m_Destination;
    Vector3 m_PathEnd;       // where the agent arrived
    Vector3 m_LastPosition;  // as last written to the transform: a change means someone moved it
};

}  // namespace Engine
