/*
 * Keeps the walkable surface, the steering over it and the registered agents in step with each
 * other and with the scene's transforms. OnUpdate first brings the surface up to date, then takes
 * in transforms moved from outside, advances the steering by the frame time and writes the results
 * back through Settle. m_CrowdIndex ties an agent to the steering, and -1 means outside it. Adopt
 * resets the indices of the listed agents before it drops a crowd, so an index of 0 or more
 * belongs to the present one. Path requests and surface queries call EnsureSurface first, so they
 * also work before the first frame.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavFloor.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkers.h"

namespace Engine {

namespace {

constexpr float kMovedThreshold = 1e-3f;  // a transform farther than this from where we put it was moved
constexpr float kTurnMinSpeed = 0.1f;     // slower than this, the heading is noise
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Throws rather than returning null, because m_Runtime is a reference and needs an object to bind
// to.
Runtime& CurrentRuntime() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("NavigationSystem: no current runtime to serve; pass one");
    return *runtime;
}

}  // namespace

NavigationSystem::NavigationSystem(NavigationSettings settings) : NavigationSystem(CurrentRuntime(), settings) {}

NavigationSystem::NavigationSystem(Runtime& runtime, NavigationSettings settings)
    : m_Runtime(runtime), m_Settings(settings) {}

// Defaulted here because the header only forward-declares NavSteering, and unique_ptr needs the
// complete type to delete it.
NavigationSystem::~NavigationSystem() = default;

int NavigationSystem::CrowdAgentCount() const { return m_Crowd ? m_Crowd->ActiveCount() : 0; }

NavGeometry NavigationSystem::CollectGeometry() const {
    NavGeometry geometry;
    // Leaves out disabled components and objects that are already being destroyed, so a floor on
    // its way out does not end up in the new surface.
    auto usable = [](const Component& c) { return c.Enabled() && !c.GetGameObject().IsDestroying(); };
    for (const NavFloor* floor : m_Runtime.FindObjectsOfType<NavFloor>())
        if (usable(*floor)) geometry.floors.push_back(floor->WorldCorners());
    for (const NavObstacle* obstacle : m_Runtime.FindObjectsOfType<NavObstacle>())
        if (usable(*obstacle)) geometry.obstacles.push_back(obstacle->WorldCorners());
    return geometry;
}

// Resetting m_Pending destroys a std::async future, which blocks until its worker ends, so
// dropping a running build can cost as much time as finishing it. Both request flags are cleared
// because this build reads the scene as it is now and so answers them.
bool NavigationSystem::RebuildNow() {
    m_Pending.reset();
    m_RebuildRequested = false;
    m_BuildAtOnce = false;
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMeshBuilder(m_Settings.build).Build(CollectGeometry(), error);
    return Adopt(std::move(mesh), error);
}

// Drops a build that was started from the geometry before the load, then has OnUpdate build on the
// main thread even when backgroundBuildFrames is above 0.
void NavigationSystem::OnSceneLoaded(Runtime&) {
    m_Pending.reset();
    m_BuildAtOnce = true;
    RequestRebuild();
}

void NavigationSystem::StartBackgroundBuild() {
    // Cleared before the worker starts, so a request made while it runs sets the flag again and
    // leads to another build after this one.
    m_RebuildRequested = false;
    // The geometry is read here, on the main thread; the worker only sees its own copies.
    PendingBuild pending;
    // A start at frame 100 with backgroundBuildFrames 3 makes the surface due at frame 103.
    pending.dueFrame = m_Runtime.GetClock().FrameCount() + m_Settings.backgroundBuildFrames;
    try {
        pending.result = std::async(std::launch::async, [settings = m_Settings.build, geometry = CollectGeometry()] {
            BuildResult result;
            result.mesh = NavMeshBuilder(settings).Build(geometry, result.error);
            return result;
        });
    } catch (const std::system_error& e) {
        Log::Warning("navigation: no worker thread for the rebuild ({}); building at once", e.what());
        RebuildNow();
        return;
    }
    m_Pending = std::move(pending);
}

// Needs m_Pending to be set, which OnUpdate checks. The result is moved out before the reset
// because the future goes with it.
void NavigationSystem::FinishBackgroundBuild() {
    BuildResult result = m_Pending->result.get();
    m_Pending.reset();
    Adopt(std::move(result.mesh), result.error);
}

// Swaps in a finished build and carries the agents over. A non-empty error keeps the old mesh and
// crowd, while a null mesh without an error counts as success with an empty surface. m_Built is
// set even on failure, so that EnsureSurface and OnUpdate do not repeat a failing build on every
// call.
bool NavigationSystem::Adopt(std::unique_ptr<NavMesh> mesh, const std::string& error) {
    m_Built = true;
    if (!error.empty()) {
        Log::Error("{}; the previous surface stays", error);
        return false;
    }
    // Where everyone stands, read before the old crowd goes.
    std::vector<Vector3> positions;
    positions.reserve(m_Agents.size());
    for (auto& ref : m_Agents) {
        NavMeshAgent& agent = *ref;
        // A transform moved since the agent last wrote it (a teleport) wins over the old surface point.
        const Vector3 placed = agent.GetTransform().Position();
        // Compares squared lengths, which saves the root: a shift of 0.002 gives 0.000004 against
        // 0.000001 and counts as moved.
        const bool moved = (placed - agent.m_LastPosition).SqrMagnitude() > kMovedThreshold * kMovedThreshold;
        positions.push_back(agent.m_CrowdIndex >= 0 && !moved ? m_Crowd->Position(agent.m_CrowdIndex) : placed);
        // The index belongs to the crowd about to go. If it stayed, Enter would ask the new crowd
        // to remove an entry it did not hand out.
        agent.m_CrowdIndex = -1;
    }
    // The crowd was built on a reference to the old mesh, so it has to go before that mesh is
    // replaced.
    m_Crowd.reset();
    m_Mesh = std::move(mesh);
    if (!m_Mesh) {
        Log::Info("navigation: no active NavFloor is walkable: the surface is empty");
        // Idle also means that these agents do not resume their walks when a later build brings a
        // surface back, since only Moving and Failed ones ask for a path again.
        for (auto& ref : m_Agents) ref->m_Motion = NavMeshAgent::Motion::Idle;
        return true;
    }
    if (m_Settings.steering == NavSteeringMode::Paths)
        m_Crowd = std::make_unique<NavWalkers>(*m_Mesh, m_Settings.maxAgents);
    else
        m_Crowd = std::make_unique<NavCrowd>(*m_Mesh, m_Settings.maxAgents, m_Settings.maxAgentRadius);
    if (!m_Crowd->Valid()) {
        Log::Error("navigation: Detour could not set up a crowd of {} agents", m_Settings.maxAgents);
        m_Crowd.reset();
        return false;
    }
    for (size_t i = 0; i < m_Agents.size(); ++i) {
        NavMeshAgent& agent = *m_Agents[i];
        // The list does not change between the two loops, so positions[i] is the spot of agent i.
        if (!Place(agent, positions[i])) {
            agent.m_Motion = NavMeshAgent::Motion::Idle;
            continue;
        }
        // A failed path may succeed on the new surface; an arrived agent stays arrived.
        using enum NavMeshAgent::Motion;
        if ((agent.m_Motion == Moving || agent.m_Motion == Failed) && !RequestPath(agent)) agent.m_Motion = Idle;
    }
    return true;
}

void NavigationSystem::EnsureSurface() {
    if (!m_Built) RebuildNow();
}

// Gives nothing while there is no mesh, so a returned point also proves that m_Mesh is set.
// CalculatePath and Raycast rely on that.
std::optional<NavPoint> NavigationSystem::Nearest(Vector3 point) const {
    if (!m_Mesh) return std::nullopt;
    return m_Mesh->FindNearest(point, m_Settings.searchExtents);
}

// Snaps the position onto the surface and enters the agent there. When no surface is near, an
// agent that is already in the crowd keeps its old entry, which is why FollowMovedTransform calls
// Leave itself after a failure.
bool NavigationSystem::Place(NavMeshAgent& agent, Vector3 position) {
    if (!m_Crowd) return false;
    std::optional<NavPoint> point = Nearest(position);
    if (!point) {
        Log::Warning("navigation: agent '{}' at ({:.2f}, {:.2f}, {:.2f}) is not near the walkable surface",
                     agent.GetGameObject().Name(), position.x, position.y, position.z);
        return false;
    }
    return Enter(agent, *point);
}

bool NavigationSystem::Enter(NavMeshAgent& agent, NavPoint point) {
    // Leaving first keeps an agent from holding two crowd entries. The new entry starts without
    // the old target, so a caller that wants the walk to go on must request the path again.
    Leave(agent);
    const int index = m_Crowd->Add(point, agent.CrowdParams());
    // The agent has already left by now, so after a full crowd its index is -1 and its transform
    // is untouched.
    if (index < 0) {
        Log::Warning("navigation: the crowd is full ({} agents): agent '{}' stays put", m_Settings.maxAgents,
                     agent.GetGameObject().Name());
        return false;
    }
    agent.m_CrowdIndex = index;
    WritePosition(agent);
    return true;
}

// May be called for an agent that is not in the crowd: the index guards the removal and ends at -1
// either way.
void NavigationSystem::Leave(NavMeshAgent& agent) {
    if (agent.m_CrowdIndex >= 0 && m_Crowd) m_Crowd->Remove(agent.m_CrowdIndex);
    agent.m_CrowdIndex = -1;
}

// Asks again for the stored destination after the agent got a new crowd entry. The destination is
// replaced by its surface point, so a later rebuild searches from there and not from the point
// first asked for. On false nothing in the agent changes, and the caller picks the motion.
bool NavigationSystem::RequestPath(NavMeshAgent& agent) {
    std::optional<NavPoint> target = Nearest(agent.m_Destination);
    if (!target || agent.m_CrowdIndex < 0 || !m_Crowd->RequestTarget(agent.m_CrowdIndex, *target)) return false;
    agent.m_Destination = target->position;
    agent.m_Motion = NavMeshAgent::Motion::Moving;
    return true;
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    m_Agents.emplace_back(agent);
    agent.m_Motion = NavMeshAgent::Motion::Idle;
    // Without a crowd the agent only joins the list; Adopt places the whole list once a surface is
    // built.
    if (m_Crowd) Place(agent, agent.GetTransform().Position());
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    Leave(agent);
    agent.m_Motion = NavMeshAgent::Motion::Idle;
    // Also sweeps out refs that have become empty.
    std::erase_if(m_Agents, [&](const Ref<NavMeshAgent>& r) { return r.Get() == &agent || !r; });
}

// True only means that the request was accepted: the path may still be pending, and Settle later
// turns a failed one into Motion::Failed. On false the current walk and destination stay as they
// were.
bool NavigationSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
    EnsureSurface();
    if (agent.m_CrowdIndex < 0) return false;
    std::optional<NavPoint> point = Nearest(target);
    if (!point || !m_Crowd->RequestTarget(agent.m_CrowdIndex, *point)) return false;
    agent.m_Destination = point->position;
    agent.m_Motion = NavMeshAgent::Motion::Moving;
    return true;
}

void NavigationSystem::Move(NavMeshAgent& agent, Vector3 offset) {
    EnsureSurface();
    if (agent.m_CrowdIndex < 0) return;
    // The offset is added to the crowd's position, not the transform's. Writing the result back at
    // once keeps m_LastPosition current, so the next update does not take this step for a
    // teleport.
    m_Crowd->MoveTowards(agent.m_CrowdIndex, m_Crowd->Position(agent.m_CrowdIndex) + offset);
    WritePosition(agent);
}

// Ends a walk on success, so a new destination is needed afterwards. With no surface near, the
// agent keeps its place and path.
bool NavigationSystem::Warp(NavMeshAgent& agent, Vector3 position) {
    EnsureSurface();
    std::optional<NavPoint> point = Nearest(position);
    if (!point || !Enter(agent, *point)) return false;
    agent.m_Motion = NavMeshAgent::Motion::Idle;
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    if (agent.m_CrowdIndex >= 0) m_Crowd->Halt(agent.m_CrowdIndex);
    agent.m_Motion = NavMeshAgent::Motion::Idle;
}

void NavigationSystem::ParamsChanged(NavMeshAgent& agent) {
    if (agent.m_CrowdIndex >= 0) m_Crowd->SetParams(agent.m_CrowdIndex, agent.CrowdParams());
}

// A moving agent reports infinity until its path is valid, so a walk still being planned does not
// look finished. After arrival the crowd has been halted, so the distance runs from the transform
// to the end that Settle stored.
float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
    using enum NavMeshAgent::Motion;
    switch (agent.m_Motion) {
        case Idle: return 0.f;
        case Failed: return kInfinity;
        case Arrived: return Vector3::Distance(agent.GetTransform().Position(), agent.m_PathEnd);
        case Moving: break;
    }
    if (agent.m_CrowdIndex < 0 || m_Crowd->TargetState(agent.m_CrowdIndex) != NavTargetState::Valid) return kInfinity;
    return m_Crowd->RemainingDistance(agent.m_CrowdIndex);
}

// PathPending and HasPath split the Moving state by the crowd's target state, so at most one of
// them is true at a time.
bool NavigationSystem::PathPending(const NavMeshAgent& agent) const {
    return agent.m_Motion == NavMeshAgent::Motion::Moving && agent.m_CrowdIndex >= 0 &&
           m_Crowd->TargetState(agent.m_CrowdIndex) == NavTargetState::Pending;
}

bool NavigationSystem::HasPath(const NavMeshAgent& agent) const {
    return agent.m_Motion == NavMeshAgent::Motion::Moving && agent.m_CrowdIndex >= 0 &&
           m_Crowd->TargetState(agent.m_CrowdIndex) == NavTargetState::Valid;
}

Vector3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
    return agent.m_CrowdIndex >= 0 ? m_Crowd->Velocity(agent.m_CrowdIndex) : Vector3::Zero();
}

std::optional<Vector3> NavigationSystem::SamplePosition(Vector3 point, float maxDistance) {
    EnsureSurface();
    if (!m_Mesh || maxDistance < 0) return std::nullopt;
    // The box reaches farther at its corners than maxDistance. With a limit of 1, an offset of
    // (0.9, 0, 0.9) lies inside the box but about 1.27 away, so the distance check below turns it
    // down.
    std::optional<NavPoint> found = m_Mesh->FindNearest(point, {maxDistance, maxDistance, maxDistance});
    if (!found || Vector3::Distance(found->position, point) > maxDistance) return std::nullopt;
    return found->position;
}

std::optional<std::vector<Vector3>> NavigationSystem::CalculatePath(Vector3 from, Vector3 to) {
    EnsureSurface();
    std::optional<NavPoint> start = Nearest(from), end = Nearest(to);
    if (!start || !end) return std::nullopt;
    return m_Mesh->FindPath(*start, *end);
}

std::optional<NavRaycastHit> NavigationSystem::Raycast(Vector3 from, Vector3 to) {
    EnsureSurface();
    std::optional<NavPoint> start = Nearest(from);
    if (!start) return std::nullopt;
    // Only the start is snapped to the surface; the end is passed on as given.
    return m_Mesh->Raycast(*start, to);
}

void NavigationSystem::OnUpdate(Runtime& runtime) {
    // A due build is taken up before requests are looked at, so one made in the meantime can start
    // its own build in this same frame.
    if (m_Pending && runtime.GetClock().FrameCount() >= m_Pending->dueFrame) FinishBackgroundBuild();
    if (!m_Built || m_BuildAtOnce) RebuildNow();
    else if (m_RebuildRequested && !m_Pending) {
        // A background build needs an old surface for the agents to walk on; without a mesh it
        // runs at once.
        if (m_Settings.backgroundBuildFrames > 0 && m_Mesh) StartBackgroundBuild();
        else RebuildNow();
    }
    if (!m_Crowd) return;
    // Must come before the crowd step: Settle writes crowd positions into the transforms, and a
    // teleport not read by then would be lost.
    for (auto& ref : m_Agents) FollowMovedTransform(*ref);
    const float dt = runtime.GetClock().DeltaTime();
    if (dt <= 0) return;  // a stopped clock freezes every agent
    m_Crowd->Update(dt);
    for (auto& ref : m_Agents) Settle(*ref, dt);
}

void NavigationSystem::FollowMovedTransform(NavMeshAgent& agent) {
    if (agent.m_CrowdIndex < 0) return;
    const Vector3 position = agent.GetTransform().Position();
    if ((position - agent.m_LastPosition).SqrMagnitude() <= kMovedThreshold * kMovedThreshold) return;
    if (!Place(agent, position)) {
        Leave(agent);
        agent.m_Motion = NavMeshAgent::Motion::Idle;
        return;
    }
    using enum NavMeshAgent::Motion;
    // Place gave the agent a new crowd entry without a target, so a walking agent has to request
    // its path again.
    if (agent.m_Motion == Moving && !RequestPath(agent)) agent.m_Motion = Idle;
}

// Position and rotation follow the crowd whatever the motion. The rest only concerns walking
// agents, which end up Failed or Arrived; while the path is pending they stay Moving.
void NavigationSystem::Settle(NavMeshAgent& agent, float dt) {
    const int index = agent.m_CrowdIndex;
    if (index < 0) return;
    WritePosition(agent);
    if (agent.m_UpdateRotation) Turn(agent, dt);
    if (agent.m_Motion != NavMeshAgent::Motion::Moving) return;
    const NavTargetState state = m_Crowd->TargetState(index);
    if (state == NavTargetState::Failed || state == NavTargetState::None) {
        m_Crowd->Halt(index);
        agent.m_Motion = NavMeshAgent::Motion::Failed;
        return;
    }
    if (state != NavTargetState::Valid) return;
    const float distance = m_Crowd->NearDistanceToEnd(index);
    // The larger value decides: a stopping distance of 0 with a tolerance of 0.05 arrives within
    // 0.05, one of 1.5 arrives within 1.5.
    if (distance < 0 || distance > std::max(agent.m_StoppingDistance, m_Settings.arrivalTolerance)) return;
    // Read while the path is still active; m_PathEnd keeps it for RemainingDistance after the
    // halt.
    const Vector3 end = m_Crowd->PathEnd(index);
    // The crowd slows down ever more near the end: finish the last centimetres in one step.
    if (agent.m_StoppingDistance < m_Settings.arrivalTolerance) {
        m_Crowd->MoveTowards(index, end);
        WritePosition(agent);
    }
    m_Crowd->Halt(index);
    agent.m_PathEnd = end;
    agent.m_Motion = NavMeshAgent::Motion::Arrived;
}

void NavigationSystem::Turn(NavMeshAgent& agent, float dt) {
    Vector3 heading = m_Crowd->Velocity(agent.m_CrowdIndex);
    // Only the horizontal part counts, so walking up a slope does not tip the agent back.
    heading.y = 0;
    // This also keeps a zero vector away from LookRotation.
    if (heading.SqrMagnitude() < kTurnMinSpeed * kTurnMinSpeed) return;
    Transform& transform = agent.GetTransform();
    const Quaternion current = transform.Rotation();
    const Quaternion target = Quaternion::LookRotation(heading);
    const float angle = Quaternion::Angle(current, target);
    const float step = agent.m_AngularSpeed * dt;
    // With an angle of 90 and a step of 30, Slerp covers a third of the way. An angle within the
    // step goes straight to the target, which also keeps a zero angle out of the division.
    transform.SetRotation(angle <= step ? target : Quaternion::Slerp(current, target, step / angle));
}

void NavigationSystem::WritePosition(NavMeshAgent& agent) {
    Transform& transform = agent.GetTransform();
    transform.SetPosition(m_Crowd->Position(agent.m_CrowdIndex));
    // Reads the transform back instead of keeping the crowd's value, so rounding in the world
    // position is included and is not taken for a move from outside.
    agent.m_LastPosition = transform.Position();
}

}  // namespace Engine
