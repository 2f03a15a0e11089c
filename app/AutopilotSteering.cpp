/*
 * Steers a walker that cannot turn on the spot: a target is planned into a list of corners, and
 * every frame the walker's position and facing become one stick direction. SetTarget must come
 * first, as it resets the progress state and plans; Update then passes over corners that are
 * reached or in plain sight and hands the next one to Pursue. Distances and directions are
 * measured on x and z alone. When progress stalls, Update overrides the path with a timed side
 * step and plans again from where that ends.
 */
#include "app/AutopilotSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"

namespace Salon {

namespace {

Engine::Vector2 Flat(Engine::Vector3 v) { return {v.x, v.z}; }

}  // namespace

bool AutopilotSteering::InsideZone(const Engine::Collider& zone, Engine::Vector3 position, float margin) {
    const Engine::Bounds b = zone.WorldBounds();
    // The margin is capped at 40% of the zone's size on each axis, so a small zone keeps a middle
    // fifth that can be reached. A zone 0.5 wide with a margin of 0.25 would shrink to a line; the
    // cap makes it 0.2 and leaves a strip of 0.1.
    const float mx = std::min(margin, (b.max.x - b.min.x) * 0.4f);
    const float mz = std::min(margin, (b.max.z - b.min.z) * 0.4f);
    return position.x >= b.min.x + mx && position.x <= b.max.x - mx && position.z >= b.min.z + mz &&
           position.z <= b.max.z - mz;
}

Engine::Vector3 AutopilotSteering::AimPoint(const SteerTarget& target) {
    const Engine::Collider* zone = target.zone.Get();
    if (!zone || !zone->GetGameObject().ActiveInHierarchy()) return target.point;
    Engine::Vector3 centre = zone->WorldBounds().Center();
    centre.y = target.point.y;
    return centre;
}

void AutopilotSteering::SetTarget(Engine::Runtime& runtime, const SteerTarget& target, Engine::Vector3 from) {
    m_Target = target;
    m_HasTarget = true;
    m_RunningStraight = false;
    m_StuckCount = 0;
    m_SidestepTimer = 0;
    m_ProgressTimer = 0;
    m_ProgressAnchor = from;
    // Plan reads m_Target, so the target has to be stored before this call.
    Plan(runtime, from);
}

void AutopilotSteering::Clear() {
    m_HasTarget = false;
    m_Corners.clear();
    m_NextCorner = 0;
}

void AutopilotSteering::Plan(Engine::Runtime& runtime, Engine::Vector3 from) {
    m_Corners.clear();
    m_NextCorner = 0;
    const Engine::Vector3 goal = AimPoint(m_Target);
    if (auto* nav = runtime.GetSystem<Engine::NavigationSystem>()) {
        // Without a path the list stays empty here, and the goal added below becomes the only
        // corner: a straight line.
        if (auto path = nav->CalculatePath(from, goal)) m_Corners = std::move(*path);
    }
    // The path ends at the surface point nearest the goal; the goal itself (a trigger on an
    // offered tile may lie off the surface) is approached straight from there.
    m_Corners.push_back(goal);
    // Corners already under the walker's feet are behind it.
    while (m_NextCorner + 1 < m_Corners.size() &&
           Engine::Vector2::Distance(Flat(m_Corners[m_NextCorner]), Flat(from)) < m_Settings.cornerRadius)
        ++m_NextCorner;
}

// Having no target counts as arrived, which is how Update comes to return zero after Clear. While
// the zone is active it alone decides, and arriveRadius plays no part.
bool AutopilotSteering::Arrived(Engine::Vector3 position) const {
    if (!m_HasTarget) return true;
    if (const Engine::Collider* zone = m_Target.zone.Get();
        zone && zone->IsActiveAndEnabled())
        return InsideZone(*zone, position, m_Settings.zoneMargin);
    return Engine::Vector2::Distance(Flat(position), Flat(m_Target.point)) <= m_Target.arriveRadius;
}

Engine::Vector2 AutopilotSteering::Pursue(Engine::Vector3 position, Engine::Vector3 forward, Engine::Vector3 goal) {
    const Engine::Vector2 to = Flat(goal) - Flat(position);
    if (to.SqrMagnitude() < 1e-6f) return {};
    Engine::Vector2 facing = Flat(forward);
    if (facing.SqrMagnitude() < 1e-6f) return to.Normalized();
    facing = facing.Normalized();
    // A goal inside the turning circle on its side is circled for ever: run straight on until it
    // lies well outside, then turn toward it (the margins keep the two from flickering).
    const float r = m_Settings.turnRadius;
    // The facing turned a quarter to the right: facing +z (0, 1) gives +x (1, 0). The turning
    // circle's centre lies one radius away on the goal's side.
    const Engine::Vector2 right{facing.y, -facing.x};
    const float side = Engine::Vector2::Dot(to, right) >= 0 ? 1.f : -1.f;
    const Engine::Vector2 centre = Flat(position) + right * (side * r);
    const float fromCentre = Engine::Vector2::Distance(Flat(goal), centre);
    // With a radius of 2.9 the run starts below 2.84 from the circle's centre and ends at 3.63. A
    // goal 1 unit directly to the right is 1.9 from the centre, so the walker goes on for about
    // 3.1 units before it turns.
    if (m_RunningStraight) m_RunningStraight = fromCentre < r * 1.25f;
    else m_RunningStraight = fromCentre < r * 0.98f;
    return m_RunningStraight ? facing : to.Normalized();
}

Engine::Vector2 AutopilotSteering::Update(Engine::Runtime& runtime, Engine::Vector3 position, Engine::Vector3 forward,
                                          float dt) {
    if (!m_HasTarget || Arrived(position)) {
        // Time spent standing at the target must not count toward being stuck.
        m_ProgressTimer = 0;
        m_ProgressAnchor = position;
        return {};
    }
    // A side step ignores the path until its time runs out. The new plan starts from wherever it
    // led, and its last frame still returns the sideways direction.
    if (m_SidestepTimer > 0) {
        m_SidestepTimer -= dt;
        if (m_SidestepTimer <= 0) {
            Plan(runtime, position);
            m_ProgressAnchor = position;
            m_ProgressTimer = 0;
        }
        return m_SidestepDirection;
    }

    m_ProgressTimer += dt;
    if (m_ProgressTimer >= m_Settings.stuckSeconds) {
        // Only the net distance over the whole window counts, so a walker that circles back to its
        // anchor is stuck too.
        const bool stuck = Engine::Vector2::Distance(Flat(position), Flat(m_ProgressAnchor)) < m_Settings.stuckDistance;
        m_ProgressTimer = 0;
        m_ProgressAnchor = position;
        if (stuck) {
            ++m_StuckCount;
            // Step sideways off the wall, alternating sides, then plan again.
            const Engine::Vector2 to = (Flat(AimPoint(m_Target)) - Flat(position)).Normalized();
            // With the target along +z, the first time stuck gives +x and the second -x.
            // Subtracting half of the forward direction also backs the walker off: (1, -0.5)
            // before normalising.
            const Engine::Vector2 side = (m_StuckCount % 2) ? Engine::Vector2{to.y, -to.x} : Engine::Vector2{-to.y, to.x};
            m_SidestepDirection = (side - to * 0.5f).Normalized();
            m_SidestepTimer = m_Settings.sidestepSeconds;
            return m_SidestepDirection;
        }
    }

    while (m_NextCorner + 1 < m_Corners.size() &&
           Engine::Vector2::Distance(Flat(m_Corners[m_NextCorner]), Flat(position)) < m_Settings.cornerRadius)
        ++m_NextCorner;
    // A later corner in plain sight is headed for at once: the walker cannot turn on the spot.
    m_LookaheadTimer -= dt;
    // The timer limits the surface raycasts to one round per 0.15 seconds. A round can skip
    // several corners and stops at the first one that is blocked or gives no answer.
    if (m_LookaheadTimer <= 0 && m_NextCorner + 1 < m_Corners.size()) {
        m_LookaheadTimer = 0.15f;
        if (auto* nav = runtime.GetSystem<Engine::NavigationSystem>()) {
            while (m_NextCorner + 1 < m_Corners.size()) {
                auto ray = nav->Raycast(position, m_Corners[m_NextCorner + 1]);
                if (!ray || ray->hit) break;
                ++m_NextCorner;
            }
        }
    }
    const Engine::Vector3 goal = m_Corners.empty() ? AimPoint(m_Target) : m_Corners[m_NextCorner];
    return Pursue(position, forward, goal);
}

}  // namespace Salon
