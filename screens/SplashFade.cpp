/*
 * Checks the configured delay at Start, then hands it to a routine that waits and loads the game
 * scene.
 */
#include "screens/SplashFade.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Tarvo::Tech {

void SplashFade::Start() {
    float seconds = SPLASH_SCREEN_LOAD_TIME;
    // Zero is accepted; -1, NaN and infinity are not.
    if (!std::isfinite(seconds) || seconds < 0) {
        Engine::Log::Warning("SplashFade '{}': SPLASH_SCREEN_LOAD_TIME {} is not a time; {} s is used",
                             GetGameObject().Name(), seconds, kDefaultLoadTime);
        seconds = kDefaultLoadTime;
    }
    // The checked copy is passed on, and the field keeps its configured value.
    StartRoutine(LoadGameScene(seconds));
}

Engine::Routine SplashFade::LoadGameScene(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    GetRuntime().Scenes().LoadScene(kGameSceneBuildIndex);
}

}  // namespace Tarvo::Tech
