/*
 * Moves agents along corner lists that are planned once, when a target is requested. Each agent is
 * a slot in a vector sized at construction, and its index stays the same until it is removed.
 * Update walks straight from corner to corner and forgets the polygon; Resolve finds it again when
 * a path search or a surface slide needs one.
 */
#include "engine/navigation/NavWalkers.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr Vector3 kResolveExtents{0.5f, 1.f, 0.5f};
}

NavWalkers::NavWalkers(NavMesh& mesh, int maxAgents) : m_Mesh(mesh), m_Walkers(static_cast<size_t>(maxAgents)) {}

// Takes the lowest free slot, so an index given up by Remove can soon name another agent.
int NavWalkers::Add(NavPoint at, const NavAgentParams& params) {
    for (size_t i = 0; i < m_Walkers.size(); ++i) {
        Walker& walker = m_Walkers[i];
        if (walker.active) continue;
        walker = Walker{};
        walker.active = true;
        walker.at = at;
        walker.params = params;
        return static_cast<int>(i);
    }
    return -1;
}

void NavWalkers::Remove(int agent) { Slot(agent) = Walker{}; }

void NavWalkers::SetParams(int agent, const NavAgentParams& params) { Slot(agent).params = params; }

int NavWalkers::ActiveCount() const {
    return static_cast<int>(std::count_if(m_Walkers.begin(), m_Walkers.end(), [](const Walker& w) { return w.active; }));
}

// Fills in the polygon but leaves the position as it was. When nothing lies within the box, the
// polygon stays 0 and is looked up again on the next call.
NavPoint NavWalkers::Resolve(Walker& walker) const {
    if (walker.at.polygon == 0)
        if (auto found = m_Mesh.FindNearest(walker.at.position, kResolveExtents)) walker.at.polygon = found->polygon;
    return walker.at;
}

bool NavWalkers::RequestTarget(int agent, NavPoint target) {
    Walker& walker = Slot(agent);
    walker.velocity = Vector3::Zero();
    auto path = m_Mesh.FindPath(Resolve(walker), target);
    if (!path) {
        walker.corners.clear();
        // The request still counts as accepted: callers learn of the failure from TargetState, and
        // PathEnd keeps its earlier value.
        walker.state = NavTargetState::Failed;
        return true;
    }
    walker.corners = std::move(*path);
    walker.next = 1;  // the first corner is where the agent stands
    walker.end = walker.corners.back();
    walker.state = NavTargetState::Valid;
    return true;
}

void NavWalkers::Halt(int agent) {
    Walker& walker = Slot(agent);
    walker.corners.clear();
    walker.next = 0;
    walker.velocity = Vector3::Zero();
    walker.state = NavTargetState::None;
}

// Corners and next are kept, so the following Update heads from the new position to the same
// corner.
void NavWalkers::MoveTowards(int agent, Vector3 target) {
    Walker& walker = Slot(agent);
    walker.at = m_Mesh.MoveAlongSurface(Resolve(walker), target);
}

void NavWalkers::Update(float dt) {
    // Also guards the division by dt below; velocities keep their last values.
    if (dt <= 0) return;
    for (Walker& walker : m_Walkers) {
        if (!walker.active || walker.state != NavTargetState::Valid || walker.next >= walker.corners.size()) {
            walker.velocity = Vector3::Zero();
            continue;
        }
        const Vector3 start = walker.at.position;
        float step = walker.params.maxSpeed * dt;
        // One frame can pass several corners. At speed 3.5 and dt 0.1 the step is 0.35: a corner
        // 0.2 away is reached, and the other 0.15 goes towards the next.
        while (step > 0 && walker.next < walker.corners.size()) {
            const Vector3 toCorner = walker.corners[walker.next] - walker.at.position;
            const float distance = toCorner.Magnitude();
            if (distance <= step) {
                walker.at.position = walker.corners[walker.next++];
                step -= distance;
            } else {
                walker.at.position = walker.at.position + toCorner * (step / distance);
                step = 0;
            }
        }
        walker.at.polygon = 0;
        // Measured from the net displacement, so it drops below maxSpeed when the frame rounds a
        // corner or reaches the end.
        walker.velocity = (walker.at.position - start) * (1.f / dt);
    }
}

Vector3 NavWalkers::Position(int agent) const { return Slot(agent).at.position; }
Vector3 NavWalkers::Velocity(int agent) const { return Slot(agent).velocity; }
NavTargetState NavWalkers::TargetState(int agent) const { return Slot(agent).state; }
Vector3 NavWalkers::PathEnd(int agent) const { return Slot(agent).end; }

float NavWalkers::RemainingDistance(int agent) const {
    const Walker& walker = Slot(agent);
    if (walker.state != NavTargetState::Valid) return 0.f;
    float distance = 0;
    Vector3 from = walker.at.position;
    for (size_t i = walker.next; i < walker.corners.size(); ++i) {
        distance += Vector3::Distance(from, walker.corners[i]);
        from = walker.corners[i];
    }
    return distance;
}

}  // namespace Engine
