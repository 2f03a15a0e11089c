#pragma once
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/core/Ref.h"

namespace Engine {
class Collider;
class Runtime;
}  // namespace Engine

namespace Salon {

// Where the autopilot walks: a point, or a zone volume that counts as reached once the walker
// stands inside it.
struct SteerTarget {
    Engine::Vector3 point;
    Engine::Ref<Engine::Collider> zone;
    float arriveRadius = 0.6f;  // for a point, or a zone that has gone
};

struct SteeringSettings {
    // The autopilot walks at full tilt in the way the player faces, which turns at a limited
    // rate, so a point inside its turning circle needs a run straight on first. The player's
    // 10 m/s at 720 degrees a second; the autopilot sets it from the player it steers.
    float turnRadius = 0.8f;
    float cornerRadius = 0.8f;   // a path corner counts as passed this close
    float zoneMargin = 0.25f;    // how far inside a zone's edge counts as inside
    float stuckSeconds = 1.2f;   // progress below stuckDistance for this long means stuck
    float stuckDistance = 0.4f;
    float sidestepSeconds = 0.5f;
};

// Turns a target into joystick directions along a path of the navigation surface (a straight
// line without one), with a side step when the walker stops making progress.
class AutopilotSteering {
public:
    explicit AutopilotSteering(SteeringSettings settings = {}) : m_Settings(settings) {}

    void SetTarget(Engine::Runtime& runtime, const SteerTarget& target, Engine::Vector3 from);
    // The walker's speed over its turn rate (radians a second).
    void SetTurnRadius(float radius) { m_Settings.turnRadius = radius; }
    void Clear();
    bool HasTarget() const { return m_HasTarget; }
    const SteerTarget& Target() const { return m_Target; }

    // The stick direction (x = world x, y = world z) for this frame; zero once arrived.
    Engine::Vector2 Update(Engine::Runtime& runtime, Engine::Vector3 position, Engine::Vector3 forward, float dt);
    bool Arrived(Engine::Vector3 position) const;
    // Times the walker got stuck since the target was set.
    int StuckCount() const { return m_StuckCount; }
    const std::vector<Engine::Vector3>& Corners() const { return m_Corners; }

    static bool InsideZone(const Engine::Collider& zone, Engine::Vector3 position, float margin);
    // Where a target's zone is aimed at (its centre on the floor), or the point.
    static Engine::Vector3 AimPoint(const SteerTarget& target);

private:
    void Plan(Engine::Runtime& runtime, Engine::Vector3 from);
    Engine::Vector2 Pursue(Engine::Vector3 position, Engine::Vector3 forward, Engine::Vector3 goal);

    SteeringSettings m_Settings;
    SteerTarget m_Target;
    bool m_HasTarget = false;
    std::vector<Engine::Vector3> m_Corners;
    size_t m_NextCorner = 0;
    Engine::Vector3 m_ProgressAnchor;
    float m_ProgressTimer = 0;
    float m_SidestepTimer = 0;
    Engine::Vector2 m_SidestepDirection;
    int m_StuckCount = 0;
    bool m_RunningStraight = false;
    float m_LookaheadTimer = 0;
};

}  // namespace Salon
