#pragma once
#include <DetourCrowd.h>

#include <memory>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/navigation/NavAgentParams.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavSteering.h"

namespace Engine {

// The Detour crowd over one navigation mesh: agents by slot index, steered together each step.
class NavCrowd final : public NavSteering {
public:
    NavCrowd(NavMesh& mesh, int maxAgents, float maxAgentRadius);
    ~NavCrowd() override;
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool Valid() const override { return m_Valid; }
    // A new agent standing at `at` (a surface point); -1 when every slot is taken.
    int Add(NavPoint at, const NavAgentParams& params) override;
    void Remove(int agent) override;
    void SetParams(int agent, const NavAgentParams& params) override;
    int ActiveCount() const override;

    bool RequestTarget(int agent, NavPoint target) override;
    // Drops the target and stands still at once (the crowd alone would drift on).
    void Halt(int agent) override;
    // Slides the agent over the surface towards `target`, keeping its path.
    void MoveTowards(int agent, Vector3 target) override;
    // Steers and moves every agent. Near the end of its path an agent stops avoiding the
    // surface's edges: the surface is already shrunk by its radius, and a destination by a wall
    // would otherwise take forever to reach.
    void Update(float dt) override;

    Vector3 Position(int agent) const override;
    Vector3 Velocity(int agent) const override;
    NavTargetState TargetState(int agent) const override;
    // Where the agent's path ends: the target, or the reachable point nearest it.
    Vector3 PathEnd(int agent) const override;
    // Path length to the end when the end is among the next few corners; negative otherwise.
    float NearDistanceToEnd(int agent) const override;
    // Path length to the end, walking the whole corridor when the end is farther away.
    float RemainingDistance(int agent) const override;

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
