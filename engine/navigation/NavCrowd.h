#pragma once
#include <DetourCrowd.h>

#include <memory>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/navigation/NavAgentParams.h"
#include "engine/navigation/NavMesh.h"

namespace Engine {

enum class NavTargetState { None, Pending, Valid, Failed };

// The Detour crowd over one navigation mesh: agents by slot index, steered together each step.
class NavCrowd {
public:
    NavCrowd(NavMesh& mesh, int maxAgents, float maxAgentRadius);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool Valid() const { return m_Valid; }
    // A new agent standing at `at` (a surface point); -1 when every slot is taken.
    int Add(NavPoint at, const NavAgentParams& params);
    void Remove(int agent);
    void SetParams(int agent, const NavAgentParams& params);
    int ActiveCount() const;

    bool RequestTarget(int agent, NavPoint target);
    // Drops the target and stands still at once (the crowd alone would drift on).
    void Halt(int agent);
    // Slides the agent over the surface towards `target`, keeping its path.
    void MoveTowards(int agent, Vector3 target);
    // Steers and moves every agent. Near the end of its path an agent stops avoiding the
    // surface's edges: the surface is already shrunk by its radius, and a destination by a wall
    // would otherwise take forever to reach.
    void Update(float dt);

    Vector3 Position(int agent) const;
    Vector3 Velocity(int agent) const;
    NavTargetState TargetState(int agent) const;
    // Where the agent's path ends: the target, or the reachable point nearest it.
    Vector3 PathEnd(int agent) const;
    // Path length to the end when the end is among the next few corners; negative otherwise.
    float NearDistanceToEnd(int agent) const;
    // Path length to the end, walking the whole corridor when the end is farther away.
    float RemainingDistance(int agent) const;

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };
    const dtCrowdAgent& Agent(int agent) const;
    dtCrowdAgent& EditableAgent(int agent);

    NavMesh& m_Mesh;
    std::unique_ptr<dtCrowd, CrowdDeleter> m_Crowd;
    std::vector<bool> m_Avoids;  // by slot: the agent's own avoidance setting
    bool m_Valid = false;
};

}  // namespace Engine
