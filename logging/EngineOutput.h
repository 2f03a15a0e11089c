#pragma once
#include <string_view>

#include "logging/ILoggerOutput.h"

namespace Vestra::FilteredLogger {

// Writes each message unchanged to the engine log (Engine::Log) at the matching level.
class EngineOutput final : public ILoggerOutput {
public:
    static constexpr std::string_view TypeName = "Vestra.FilteredLogger.EngineOutput";

    void Log(std::string_view message, uint32_t priority, Severity severity,
             const ::Engine::GameObject* context) override;
    void Log(std::string_view message, uint32_t priority, Severity severity) override;
};

}  // namespace Vestra::FilteredLogger
