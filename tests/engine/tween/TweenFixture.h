#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace TweenTest {

// A value for generic tweens to drive.
struct Gauge : Engine::Component {
    float value = 0;
    Engine::Color colour{1, 0.5f, 0.25f, 1};
};

// Frames of 1/8 s: every time in these tests is a whole number of frames, exactly.
constexpr float kFrame = 0.125f;

class TweenFixture : public testing::Test {
protected:
    Engine::Runtime rt{Engine::RuntimeConfig{.seed = 7, .frameDeltaTime = kFrame, .fixedDeltaTime = kFrame}};
    Engine::TweenSystem& tweens = rt.AddSystem<Engine::TweenSystem>();

    Engine::GameObject& Make(Engine::Vector3 position = {}) {
        Engine::GameObject& g = rt.CreateGameObject("thing");
        g.GetTransform().SetPosition(position);
        return g;
    }
    void Seconds(double seconds) { rt.RunFrames(std::llround(seconds / kFrame)); }
    double Now() const { return rt.GetClock().Time(); }
    static float X(Engine::GameObject& g) { return g.GetTransform().Position().x; }
};

}  // namespace TweenTest
