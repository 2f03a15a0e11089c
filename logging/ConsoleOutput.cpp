#include "logging/ConsoleOutput.h"

#include <cstdio>
#include <string>

namespace Vestra::FilteredLogger {

void ConsoleOutput::Log(std::string_view message, uint32_t priority, Severity severity,
                        const ::Engine::GameObject* /*context*/) {
    Log(message, priority, severity);
}

void ConsoleOutput::Log(std::string_view message, uint32_t /*priority*/, Severity /*severity*/) {
    // One write per line, so lines from different threads never interleave.
    std::string line;
    line.reserve(message.size() + 1);
    line.append(message).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace Vestra::FilteredLogger
