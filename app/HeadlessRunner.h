#pragma once
#include "app/CommandLine.h"

namespace Salon {

// Loads the first scene and runs the requested game seconds at the fixed step, as fast as the
// machine allows, then prints one summary line. Returns the process exit code.
int RunHeadless(const char* executable, const Options& options);

}  // namespace Salon
