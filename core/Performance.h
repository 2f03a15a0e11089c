#pragma once
#include <string>
#include <string_view>

namespace Vestra {

// A simple wall-clock execution timer by key, for diagnostics; results go to the log. The timers
// belong to the running runtime; without one nothing is measured.
class Performance {
public:
    static void StartExecution(std::string_view key);
    static void EndExecution(std::string_view key);
    // How many keys are being timed now.
    static size_t RegisteredExecutionCount();
};

}  // namespace Vestra
