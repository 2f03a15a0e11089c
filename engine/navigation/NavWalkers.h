#pragma once
#include <vector>

#include "engine/navigation/NavSteering.h"

namespace Engine {

// Agents that follow their planned path corners at their speed without steering around each
// other: a path costs one search when it is planned and a few additions a frame after that.
class NavWalkers final : public NavSteering {
public:
    NavWalkers(NavMesh& mesh, int maxAgents);

    bool Valid() const override { return true; }
    int Add(NavPoint at, const NavAgentParams& params) override;
    void Remove(int agent) override;
    void SetParams(int agent, const NavAgentParams& params) override;
    int ActiveCount() const override;

    bool RequestTarget(int agent, NavPoint target) override;
    void Halt(int agent) override;
    void MoveTowards(int agent, Vector3 target) override;
    void Update(float dt) override;

    Vector3 Position(int agent) const override;
    Vector3 Velocity(int agent) const override;
    NavTargetState TargetState(int agent) const override;
    Vector3 PathEnd(int agent) const override;
    float NearDistanceToEnd(int agent) const override { return RemainingDistance(agent); }
    float RemainingDistance(int agent) const override;

private:
    struct Walker {
        bool active = false;
        NavPoint at;  // polygon 0 while walking between corners: looked up when needed
        NavAgentParams params;
        std::vector<Vector3> corners;
        size_t next = 0;
        Vector3 velocity;
        Vector3 end;
        NavTargetState state = NavTargetState::None;
    };
    Walker& Slot(int agent) { return m_Walkers[static_cast<size_t>(agent)]; }
    const Walker& Slot(int agent) const { return m_Walkers[static_cast<size_t>(agent)]; }
    NavPoint Resolve(Walker& walker) const;

    NavMesh& m_Mesh;
    std::vector<Walker> m_Walkers;
};

}  // namespace Engine
