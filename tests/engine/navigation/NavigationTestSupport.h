/*
 * Gives navigation tests a runtime that already holds a navigation system, plus helpers that fill
 * it and run it. The builders create a game object, place it and attach the component. RunUntil
 * then steps the runtime frame by frame until a condition such as Arrived holds. Floors and
 * obstacles added this way are picked up when the surface is built in a step, so a test steps once
 * before it queries.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/navigation/NavFloor.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavigationSystem.h"

namespace NavigationTest {

using Engine::Vector3;

// A runtime with the navigation system, and builders for floors, obstacles and agents.
class Fixture : public ::testing::Test {
protected:
    // The default argument makes this the default constructor that TEST_F needs. A derived fixture
    // can pass another steering mode, or full settings through the constructor below.
    explicit Fixture(Engine::NavSteeringMode steering = Engine::NavSteeringMode::Crowd) : Fixture(SettingsFor(steering)) {}
    explicit Fixture(Engine::NavigationSettings settings)
        : m_Runtime(Engine::RuntimeConfig{}), m_Nav(m_Runtime.AddSystem<Engine::NavigationSystem>(m_Runtime, settings)) {}

    static Engine::NavigationSettings SettingsFor(Engine::NavSteeringMode steering) {
        Engine::NavigationSettings settings;
        settings.steering = steering;
        return settings;
    }

    // Square tiles of `tile` units covering `width` x `depth` around `center`, as the salon lays them.
    void AddTiledFloor(Vector3 center, float width, float depth, float tile = 4.f) {
        // Centers start half a tile in, so a width of 8 with tiles of 4 gives x = -2 and 2 and the
        // edges meet. Width and depth must be whole multiples of the tile for an exact cover.
        for (float x = -width / 2 + tile / 2; x < width / 2; x += tile)
            for (float z = -depth / 2 + tile / 2; z < depth / 2; z += tile) AddFloor(center + Vector3{x, 0, z}, tile, tile);
    }
    Engine::GameObject& AddFloor(Vector3 center, float width, float depth) {
        Engine::GameObject& g = m_Runtime.CreateGameObject("Floor");
        g.GetTransform().SetPosition(center);
        g.AddComponent<Engine::NavFloor>().SetSize({width, 0, depth});
        return g;
    }
    Engine::GameObject& AddObstacle(Vector3 center, Vector3 size) {
        Engine::GameObject& g = m_Runtime.CreateGameObject("Obstacle");
        g.GetTransform().SetPosition(center);
        g.AddComponent<Engine::NavObstacle>().SetSize(size);
        return g;
    }
    Engine::NavMeshAgent& AddAgent(Vector3 position, const char* name = "Agent") {
        Engine::GameObject& g = m_Runtime.CreateGameObject(name);
        g.GetTransform().SetPosition(position);
        return g.AddComponent<Engine::NavMeshAgent>();
    }
    static Vector3 PositionOf(const Engine::NavMeshAgent& agent) { return agent.GetTransform().Position(); }

    static bool Arrived(const Engine::NavMeshAgent& agent) {
        // Distance alone is not enough: it is read only once no path is pending, and the speed
        // test keeps an agent that is still moving from counting as arrived.
        return !agent.PathPending() && agent.RemainingDistance() <= agent.StoppingDistance() &&
               agent.Velocity().Magnitude() < 0.01f;
    }
    // Steps until `done` holds (checked after each frame); false when it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& eachFrame = {}) {
        // The condition is first tested after a step, so even one that already holds costs a
        // frame. The eachFrame callback runs before the test and so also sees the final frame.
        for (int i = 0; i < maxFrames; ++i) {
            m_Runtime.Step();
            if (eachFrame) eachFrame();
            if (done()) return true;
        }
        return false;
    }

    // The runtime must stay declared above the reference, since members are initialized in this
    // order and AddSystem is called on it.
    Engine::Runtime m_Runtime;
    Engine::NavigationSystem& m_Nav;
};

}  // namespace NavigationTest
