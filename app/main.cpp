#include <cstdio>
#include <exception>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/ScenarioRunner.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/SessionReplay.h"
#include "engine/core/Runtime.h"

namespace {

int Run(int argc, char** argv) {
    Salon::Options options;
    if (auto exitCode = Salon::ParseCommandLine(argc, argv, options)) return *exitCode;
    if (!options.scenarioFile.empty()) return Salon::RunScenario(argv[0], options);
    if (!options.replayFile.empty()) return Salon::Desktop::RunReplay(argv[0], options);
    if (options.renderBenchmark) return Salon::Desktop::RunRenderBenchmark(argv[0], options);
    if (!options.screenshot.empty()) return Salon::Desktop::RunScreenshot(argv[0], options);
    if (!options.headless) return Salon::Desktop::RunWindow(argv[0], options);
    return Salon::RunHeadless(argv[0], options);
}

}  // namespace

int main(int argc, char** argv) {
    // A world put together without a system one of its components needs is a build fault:
    // say which, instead of ending in std::terminate.
    try {
        return Run(argc, argv);
    } catch (const Engine::MissingSystemError& e) {
        std::fprintf(stderr, "salon: %s\n", e.what());
        return 3;
    }
}
