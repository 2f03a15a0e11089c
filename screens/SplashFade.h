#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Tarvo::Tech {

// The splash scene's timer: a moment of game time after the splash is first drawn, the game
// scene loads.
class SplashFade : public Engine::Component {
public:
    static constexpr float kDefaultLoadTime = 0.5f;
    static constexpr int kGameSceneBuildIndex = 1;

    float SPLASH_SCREEN_LOAD_TIME = kDefaultLoadTime;

    void Start() override;

private:
    Engine::Routine LoadGameScene(float seconds);
};

}  // namespace Tarvo::Tech
