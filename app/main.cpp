/*
 * Parses the command line and hands over to one run mode, whose result becomes the exit code. The
 * checks run in order, so a scenario file wins over a replay file, and a window opens when nothing
 * else is asked for.
 */
#include <cstdio>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/ScenarioRunner.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/SessionReplay.h"

int main(int argc, char** argv) {
    Salon::Options options;
    if (auto exitCode = Salon::ParseCommandLine(argc, argv, options)) return *exitCode;
    if (!options.scenarioFile.empty()) return Salon::RunScenario(argv[0], options);
    if (!options.replayFile.empty()) return Salon::Desktop::RunReplay(argv[0], options);
    if (options.renderBenchmark) return Salon::Desktop::RunRenderBenchmark(argv[0], options);
    if (!options.screenshot.empty()) return Salon::Desktop::RunScreenshot(argv[0], options);
    if (!options.headless) return Salon::Desktop::RunWindow(argv[0], options);
    return Salon::RunHeadless(argv[0], options);
}
