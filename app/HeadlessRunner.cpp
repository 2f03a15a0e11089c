/*
 * Builds a runtime from the command-line options, loads one scene, steps it for the requested game
 * time and prints the measurements to standard output. Optional systems go in between building and
 * loading: debug tools, and for automated play an event journal, a summary and one driver. Errors
 * go to standard error with exit code 2; a run that the game itself quits early still reports and
 * returns 0.
 */
#include "app/HeadlessRunner.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "app/ArrowFollower.h"
#include "app/Autopilot.h"
#include "app/DebugTools.h"
#include "app/EngineSetup.h"
#include "app/FrameTimes.h"
#include "app/Paths.h"
#include "app/RunSummary.h"
#include "engine/base/Log.h"
#include "engine/services/EventJournal.h"

namespace Salon {

namespace {

// Runs the game seconds one frame at a time, keeping each frame's wall time.
FrameTimes RunTimed(Engine::Runtime& runtime, double seconds) {
    FrameTimes frames;
    // Room for 60 frames a game second plus 16 spare: 10 seconds reserve 616 entries, so the list
    // need not regrow at that rate.
    frames.Reserve(static_cast<size_t>(seconds * 60.0) + 16);
    // The small allowance absorbs rounding in the summed steps; a clock a hair short of the end
    // would otherwise run one extra frame.
    const double end = runtime.GetClock().UnscaledTime() + seconds - 1e-9;
    while (runtime.GetClock().UnscaledTime() < end && !runtime.QuitRequested() &&
           runtime.Scenes().LoadFailure().empty()) {
        const auto start = std::chrono::steady_clock::now();
        runtime.Step();
        frames.Add(std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return frames;
}

// The highest resident size of the whole process so far, engine setup and scene loading included,
// not the present use.
double PeakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int RunHeadless(const char* executable, const Options& options) {
    std::string error;
    auto runtime = CreateEngineForRun(executable, options, error);
    if (!runtime) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    // Added before the scene loads, because DebugTools arms its unlock and upgrade work in
    // OnSceneLoaded.
    if (options.debug.Any()) runtime->AddSystem<DebugTools>(options.debug);
    RunSummary* summary = nullptr;
    ArrowFollower* follower = nullptr;
    if (options.autoplay || options.followArrow) {
        // Counts only: an hour of play would otherwise keep every event in memory.
        runtime->AddSystem<Engine::EventJournal>(*runtime).SetListener({}, false);
        summary = &runtime->AddSystem<RunSummary>();
        // Autoplay wins when both options are set, and follower then stays null, which selects the
        // report line at the end.
        if (options.autoplay) InstallAutopilot(*runtime);
        else follower = &InstallArrowFollower(*runtime);
    }
    const int sceneIndex = options.scene.value_or(0);
    if (!runtime->Scenes().LoadSceneNow(sceneIndex, &error)) {
        std::fprintf(stderr, "salon: cannot load scene %d: %s\n", sceneIndex, error.c_str());
        return 2;
    }

    auto wallStart = std::chrono::steady_clock::now();
    const FrameTimes frameMicros = RunTimed(*runtime, options.seconds);
    runtime->Quit();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // A scene change during the run can fail too; that ends the frame loop early and is reported
    // here instead of figures.
    if (const std::string& failure = runtime->Scenes().LoadFailure(); !failure.empty()) {
        std::fprintf(stderr, "salon: %s\n", failure.c_str());
        return 2;
    }

    const auto& clock = runtime->GetClock();
    double speedUp = wall > 0 ? clock.UnscaledTime() / wall : 0;
    std::printf("frames=%lld game_seconds=%.2f wall_seconds=%.3f speed_up=%.1fx scene=%s objects=%zu "
                "frame_us_p50=%.1f frame_us_p99=%.1f frame_us_max=%.1f peak_rss_mb=%.1f\n",
                static_cast<long long>(clock.FrameCount()), clock.Time(), wall, speedUp,
                runtime->Scenes().ActiveScene().Name().c_str(),
                runtime->Scenes().ActiveScene().ObjectCount() + runtime->Scenes().PersistentScene().ObjectCount(),
                frameMicros.Percentile(0.5), frameMicros.Percentile(0.99), frameMicros.Max(),
                PeakMemoryMegabytes());
    if (follower) std::printf("follow-arrow %s %s\n", summary->Line(*runtime).c_str(), follower->Line().c_str());
    else if (summary) std::printf("autoplay %s\n", summary->Line(*runtime).c_str());
    return 0;
}

}  // namespace Salon
