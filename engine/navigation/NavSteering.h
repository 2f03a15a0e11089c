#pragma once
#include "engine/base/Vector3.h"
#include "engine/navigation/NavAgentParams.h"
#include "engine/navigation/NavMesh.h"

namespace Engine {

enum class NavTargetState { None, Pending, Valid, Failed };

// What moves the agents over one navigation mesh, by slot index: the Detour crowd, or plain path
// following where agents need not steer around each other.
class NavSteering {
public:
    virtual ~NavSteering() = default;

    virtual bool Valid() const = 0;
    // A new agent standing at `at` (a surface point); -1 when every slot is taken.
    virtual int Add(NavPoint at, const NavAgentParams& params) = 0;
    virtual void Remove(int agent) = 0;
    virtual void SetParams(int agent, const NavAgentParams& params) = 0;
    virtual int ActiveCount() const = 0;

    virtual bool RequestTarget(int agent, NavPoint target) = 0;
    // Drops the target and stands still at once.
    virtual void Halt(int agent) = 0;
    // Slides the agent over the surface towards `target`, keeping its path.
    virtual void MoveTowards(int agent, Vector3 target) = 0;
    // Moves every agent by the frame time.
    virtual void Update(float dt) = 0;

    virtual Vector3 Position(int agent) const = 0;
    virtual Vector3 Velocity(int agent) const = 0;
    virtual NavTargetState TargetState(int agent) const = 0;
    // Where the agent's path ends: the target, or the reachable point nearest it.
    virtual Vector3 PathEnd(int agent) const = 0;
    // Path length to the end when the end is among the next few corners; negative otherwise.
    virtual float NearDistanceToEnd(int agent) const = 0;
    // Path length to the end.
    virtual float RemainingDistance(int agent) const = 0;
};

}  // namespace Engine
