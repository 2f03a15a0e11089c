#pragma once
#include "app/CommandLine.h"

namespace Salon::Desktop {

// Opens the game window (headless autoplay when no display is available). Returns the exit code.
int RunWindow(const char* executable, const Options& options);
// Renders the frame after options.seconds game seconds to options.screenshot without a window.
int RunScreenshot(const char* executable, const Options& options);
// Steps options.seconds game seconds painting every step off-screen, then prints the frame figures.
int RunRenderBenchmark(const char* executable, const Options& options);

}  // namespace Salon::Desktop
