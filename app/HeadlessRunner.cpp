#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>

#include "app/DebugTools.h"
#include "app/EngineSetup.h"
#include "app/Paths.h"
#include "engine/base/Log.h"

namespace Salon {

int RunHeadless(const char* executable, const Options& options) {
    auto content = FindContentDirectory(executable);
    if (!content) {
        std::fprintf(stderr, "salon: no content folder next to %s (expected content/scenes/build.json)\n", executable);
        return 2;
    }
    std::filesystem::path data = options.dataDirectory.empty() ? DefaultDataDirectory() : options.dataDirectory;
    std::string error;
    if (!EnsureDirectory(data, error)) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    if (options.quiet) Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);

    Engine::RuntimeConfig config;
    config.seed = options.seed;
    config.dataDirectory = data;
    config.contentDirectory = *content;
    auto runtime = CreateEngine(config, error);
    if (!runtime) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    if (options.debug.Any()) runtime->AddSystem<DebugTools>(options.debug);
    const int sceneIndex = options.scene.value_or(0);
    if (!runtime->Scenes().LoadSceneNow(sceneIndex, &error)) {
        std::fprintf(stderr, "salon: cannot load scene %d: %s\n", sceneIndex, error.c_str());
        return 2;
    }

    auto wallStart = std::chrono::steady_clock::now();
    runtime->RunSeconds(options.seconds);
    runtime->Quit();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    const auto& clock = runtime->GetClock();
    double speedUp = wall > 0 ? clock.UnscaledTime() / wall : 0;
    std::printf("frames=%lld game_seconds=%.2f wall_seconds=%.3f speed_up=%.1fx scene=%s objects=%zu\n",
                static_cast<long long>(clock.FrameCount()), clock.Time(), wall, speedUp,
                runtime->Scenes().ActiveScene().Name().c_str(),
                runtime->Scenes().ActiveScene().ObjectCount() + runtime->Scenes().PersistentScene().ObjectCount());
    return 0;
}

}  // namespace Salon
