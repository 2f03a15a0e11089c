#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace Engine {

class NavSteering;
class NavMeshAgent;
class Runtime;

// Crowd: Detour's crowd steers agents around each other every frame. Paths: agents follow their
// planned corners and may pass through each other, for a fraction of the cost.
enum class NavSteeringMode { Crowd, Paths };

struct NavigationSettings {
    NavSteeringMode steering = NavSteeringMode::Crowd;
    NavBuildSettings build;
    int maxAgents = 128;
    float maxAgentRadius = 1.f;           // the crowd's neighbour grid is sized for agents up to this
    Vector3 searchExtents{2.f, 2.f, 2.f};  // half size of the box searched around a point for the surface
    float arrivalTolerance = 0.05f;        // agents with a smaller stopping distance step onto the end exactly
    // Frames a requested rebuild runs on a worker thread before its surface is taken up, while the
    // agents walk the previous one; 0 builds at once on the main thread. The new surface arrives on
    // the same frame whatever the machine (the main thread waits for a build that is late), so runs
    // stay reproducible. A first build, and the one after a scene loads, are always immediate.
    int backgroundBuildFrames = 0;
};

// The walkable surface built from the active NavFloor and NavObstacle components, and the steering
// (crowd or plain paths) that moves every enabled NavMeshAgent over it, once a frame in the update phase by the scaled
// frame time. The first build happens at the first frame (or the first query); later ones on request.
class NavigationSystem : public System {
public:
    // Serves the runtime that is current (the one being set up).
    explicit NavigationSystem(NavigationSettings settings = {});
    explicit NavigationSystem(Runtime& runtime, NavigationSettings settings = {});
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Rebuilds from the next frame's update phase (e.g. once a new floor tile is active).
    void RequestRebuild() { m_RebuildRequested = true; }
    bool RebuildRequested() const { return m_RebuildRequested; }
    // True while a background build runs; its surface replaces the current one at its due frame.
    bool BuildInProgress() const { return m_Pending.has_value(); }
    // Rebuilds now (a background build in progress is dropped). Agents stay where they stand
    // (snapped onto the new surface) and keep their destinations. False when the build failed:
    // the previous surface then stays.
    bool RebuildNow();

    bool HasNavMesh() const { return m_Mesh != nullptr; }
    int PolygonCount() const { return m_Mesh ? m_Mesh->PolygonCount() : 0; }
    size_t AgentCount() const { return m_Agents.size(); }
    int CrowdAgentCount() const;

    // The surface point nearest `point`, when one lies within `maxDistance` of it.
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance);
    // The corners of the shortest walk between the surface points nearest both ends.
    std::optional<std::vector<Vector3>> CalculatePath(Vector3 from, Vector3 to);
    // A straight walk over the surface from the point nearest `from`; none when that is off it.
    std::optional<NavRaycastHit> Raycast(Vector3 from, Vector3 to);

    const NavigationSettings& Settings() const { return m_Settings; }

    void OnUpdate(Runtime& runtime) override;
    void OnSceneLoaded(Runtime&) override;

private:
    friend class NavMeshAgent;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, Vector3 target);
    void Move(NavMeshAgent& agent, Vector3 offset);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    void ResetPath(NavMeshAgent& agent);
    void ParamsChanged(NavMeshAgent& agent);
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool PathPending(const NavMeshAgent& agent) const;
    bool HasPath(const NavMeshAgent& agent) const;
    Vector3 Velocity(const NavMeshAgent& agent) const;

    void EnsureSurface();
    std::optional<NavPoint> Nearest(Vector3 point) const;
    bool Place(NavMeshAgent& agent, Vector3 position);
    bool Enter(NavMeshAgent& agent, NavPoint point);
    void Leave(NavMeshAgent& agent);
    bool RequestPath(NavMeshAgent& agent);
    void FollowMovedTransform(NavMeshAgent& agent);
    void Settle(NavMeshAgent& agent, float dt);
    void Turn(NavMeshAgent& agent, float dt);
    void WritePosition(NavMeshAgent& agent);
    NavGeometry CollectGeometry() const;
    bool Adopt(std::unique_ptr<NavMesh> mesh, const std::string& error);
    void StartBackgroundBuild();
    void FinishBackgroundBuild();

    struct BuildResult {
        std::unique_ptr<NavMesh> mesh;
        std::string error;
    };
    struct PendingBuild {
        std::future<BuildResult> result;
        int64_t dueFrame = 0;
    };

    Runtime& m_Runtime;
    NavigationSettings m_Settings;
    std::unique_ptr<NavMesh> m_Mesh;
    std::unique_ptr<NavSteering> m_Crowd;  // declared after the mesh it steers over, so it goes first
    std::vector<Ref<NavMeshAgent>> m_Agents;
    bool m_RebuildRequested = false;
    bool m_Built = false;
    bool m_BuildAtOnce = false;            // the scene changed: the current surface is of no use
    std::optional<PendingBuild> m_Pending;  // last member: its destructor waits for the worker
};

}  // namespace Engine
