#pragma once

namespace Engine {

// How carefully an agent steers around the others: more samples, smoother crowds, more time.
enum class NavAvoidance { None = 0, Low = 1, Medium = 2, Good = 3, High = 4 };

// What the crowd needs to know about one agent.
struct NavAgentParams {
    float radius = 0.4f;
    float height = 2.f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.f;
    NavAvoidance avoidance = NavAvoidance::Medium;
};

}  // namespace Engine
