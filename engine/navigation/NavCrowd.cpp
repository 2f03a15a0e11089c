/*
 * Wraps a Detour crowd whose agents are addressed by slot index. Callers add agents and request
 * targets, Update then steers and moves them all, and the getters read the state it left behind.
 * Before each step Update also switches obstacle avoidance off or on for agents that use it,
 * depending on how near their path end is. The mesh is held by reference and must outlive the
 * crowd, and Valid must be true before agents are used.
 */
#include "engine/navigation/NavCrowd.h"

#include <DetourCommon.h>

#include <limits>
#include <vector>

namespace Engine {

namespace {

Vector3 FromRaw(const float* v) { return {v[0], v[1], v[2]}; }

dtCrowdAgentParams ToDetour(const NavAgentParams& p) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxSpeed = p.maxSpeed;
    d.maxAcceleration = p.maxAcceleration;
    // Both ranges grow with the agent: a radius of 0.4 gives a query range of 4.8 and a path
    // optimisation range of 12.
    d.collisionQueryRange = p.radius * 12.f;
    d.pathOptimizationRange = p.radius * 30.f;
    d.separationWeight = 2.f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (p.avoidance != NavAvoidance::None) {
        d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Maps Low..High (1..4) to the slots 0..3 that the constructor fills, so Medium uses slot
        // 1. The enum values and the table there must stay in step.
        d.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(p.avoidance) - 1);
    }
    return d;
}

}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, int maxAgents, float maxAgentRadius) : m_Mesh(mesh), m_Crowd(dtAllocCrowd()) {
    m_Valid = m_Crowd && m_Crowd->init(maxAgents, maxAgentRadius, &mesh.Detour());
    // A failed setup leaves m_Avoids empty and perhaps no crowd at all, and the other methods
    // check for neither.
    if (!m_Valid) return;
    m_Avoids.assign(static_cast<size_t>(maxAgents), false);
    // Avoidance qualities Low..High: adaptive sampling, divisions x rings x depth.
    const unsigned char shapes[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        // Starts from the crowd's own settings for the slot, so fields not named below keep their
        // values.
        dtObstacleAvoidanceParams params = *m_Crowd->getObstacleAvoidanceParams(i);
        params.velBias = 0.5f;
        params.adaptiveDivs = shapes[i][0];
        params.adaptiveRings = shapes[i][1];
        params.adaptiveDepth = shapes[i][2];
        m_Crowd->setObstacleAvoidanceParams(i, &params);
    }
}

NavCrowd::~NavCrowd() = default;

const dtCrowdAgent& NavCrowd::Agent(int agent) const { return *m_Crowd->getAgent(agent); }
dtCrowdAgent& NavCrowd::EditableAgent(int agent) { return *m_Crowd->getEditableAgent(agent); }

int NavCrowd::Add(NavPoint at, const NavAgentParams& params) {
    dtCrowdAgentParams p = ToDetour(params);
    const int agent = m_Crowd->addAgent(&at.position.x, &p);
    // A full crowd returns -1, which must not be used as an index.
    if (agent >= 0) m_Avoids[static_cast<size_t>(agent)] = params.avoidance != NavAvoidance::None;
    return agent;
}

void NavCrowd::Remove(int agent) { m_Crowd->removeAgent(agent); }

void NavCrowd::SetParams(int agent, const NavAgentParams& params) {
    dtCrowdAgentParams p = ToDetour(params);
    m_Crowd->updateAgentParameters(agent, &p);
    m_Avoids[static_cast<size_t>(agent)] = params.avoidance != NavAvoidance::None;
}

int NavCrowd::ActiveCount() const {
    int count = 0;
    for (int i = 0; i < m_Crowd->getAgentCount(); ++i)
        if (m_Crowd->getAgent(i)->active) ++count;
    return count;
}

bool NavCrowd::RequestTarget(int agent, NavPoint target) {
    // Only files the request: the path is worked out during later updates, and TargetState reads
    // Pending until then.
    return m_Crowd->requestMoveTarget(agent, target.polygon, &target.position.x);
}

void NavCrowd::Halt(int agent) {
    const float zero[3] = {0, 0, 0};
    // A velocity request replaces the move target, so TargetState reads None afterwards. The
    // agent's stored velocities are cleared as well, because the crowd would otherwise slow it
    // down gradually.
    m_Crowd->requestMoveVelocity(agent, zero);
    dtCrowdAgent& a = EditableAgent(agent);
    dtVset(a.vel, 0, 0, 0);
    dtVset(a.nvel, 0, 0, 0);
    dtVset(a.dvel, 0, 0, 0);
    a.desiredSpeed = 0;
    a.ncorners = 0;
}

void NavCrowd::MoveTowards(int agent, Vector3 target) {
    dtCrowdAgent& a = EditableAgent(agent);
    if (a.state != DT_CROWDAGENT_STATE_WALKING) return;
    a.corridor.movePosition(&target.x, &m_Mesh.Query(), &m_Mesh.Filter());
    // The corridor and npos both hold the agent's position, so the corrected point is copied back
    // to keep them equal.
    dtVcopy(a.npos, a.corridor.getPos());
}

void NavCrowd::Update(float dt) {
    for (int i = 0; i < m_Crowd->getAgentCount(); ++i) {
        dtCrowdAgent& a = EditableAgent(i);
        // Update itself toggles the flag in the agent's parameters, so the agent's own choice has
        // to be read from m_Avoids.
        if (!a.active || !m_Avoids[static_cast<size_t>(i)]) continue;
        // Uses the corners left by the previous step. The count test guards the index, and the end
        // flag rules out the -1 from NearDistanceToEnd, which would pass the comparison. With a
        // radius of 0.4, avoidance goes off within 0.8 of the end and returns if the agent gets
        // farther away.
        const bool finalApproach = a.targetState == DT_CROWDAGENT_TARGET_VALID && a.ncorners > 0 &&
                                   (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) &&
                                   NearDistanceToEnd(i) <= a.params.radius * 2;
        if (finalApproach) a.params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        else a.params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    m_Crowd->update(dt, nullptr);
}

Vector3 NavCrowd::Position(int agent) const { return FromRaw(Agent(agent).npos); }
Vector3 NavCrowd::Velocity(int agent) const { return FromRaw(Agent(agent).vel); }

NavTargetState NavCrowd::TargetState(int agent) const {
    switch (Agent(agent).targetState) {
        case DT_CROWDAGENT_TARGET_VALID: return NavTargetState::Valid;
        case DT_CROWDAGENT_TARGET_FAILED: return NavTargetState::Failed;
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH: return NavTargetState::Pending;
        // Covers agents without a target and those driven by a velocity, as after Halt.
        default: return NavTargetState::None;
    }
}

Vector3 NavCrowd::PathEnd(int agent) const { return FromRaw(Agent(agent).corridor.getTarget()); }

float NavCrowd::NearDistanceToEnd(int agent) const {
    const dtCrowdAgent& a = Agent(agent);
    // The crowd drops corners closer than a centimetre: none left means the agent stands at the end.
    if (a.ncorners == 0) return dtVdist(a.npos, a.corridor.getTarget());
    if (!(a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1.f;
    // Corners lie in one flat array, three floats each. If the first corner is 3 away and the last
    // is 4 beyond it, the result is 7.
    float distance = dtVdist(a.npos, a.cornerVerts);
    for (int i = 1; i < a.ncorners; ++i) distance += dtVdist(&a.cornerVerts[(i - 1) * 3], &a.cornerVerts[i * 3]);
    return distance;
}

float NavCrowd::RemainingDistance(int agent) const {
    const float near = NearDistanceToEnd(agent);
    if (near >= 0) return near;
    const dtCrowdAgent& a = Agent(agent);
    constexpr int kMaxCorners = 256;
    std::vector<float> corners(kMaxCorners * 3);
    int count = 0;
    dtStatus status =
        m_Mesh.Query().findStraightPath(a.npos, a.corridor.getTarget(), a.corridor.getPath(), a.corridor.getPathCount(),
                                        corners.data(), nullptr, nullptr, &count, kMaxCorners);
    // Infinity keeps an unknown length from looking like an arrival.
    if (dtStatusFailed(status) || count == 0) return std::numeric_limits<float>::infinity();
    float distance = 0;
    // The first corner is the agent's own position, so summing starts with the step to the second.
    for (int i = 1; i < count; ++i) distance += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
    return distance;
}

}  // namespace Engine
