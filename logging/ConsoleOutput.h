#pragma once
#include <string_view>

#include "logging/ILoggerOutput.h"

namespace Vestra::FilteredLogger {

// Writes each message as one line to standard output; the context is ignored.
class ConsoleOutput final : public ILoggerOutput {
public:
    static constexpr std::string_view TypeName = "Vestra.FilteredLogger.ConsoleOutput";

    void Log(std::string_view message, uint32_t priority, Severity severity,
             const ::Engine::GameObject* context) override;
    void Log(std::string_view message, uint32_t priority, Severity severity) override;
};

}  // namespace Vestra::FilteredLogger
