#include "screens/SplashFade.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/DisplaySettings.h"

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
    // The splash is counted from when a window first shows it, not from the start of the process.
    if (auto* display = GetRuntime().GetSystem<Engine::DisplaySettings>(); display && display->AwaitsFirstFrame())
        co_await Engine::WaitUntil{[display] { return !display->AwaitsFirstFrame(); }};
    co_await Engine::WaitForSeconds{seconds};
    GetRuntime().Scenes().LoadScene(kGameSceneBuildIndex);
}

}  // namespace Tarvo::Tech
