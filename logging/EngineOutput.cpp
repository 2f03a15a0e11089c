#include "logging/EngineOutput.h"

#include "engine/base/Log.h"

namespace Vestra::FilteredLogger {

void EngineOutput::Log(std::string_view message, uint32_t priority, Severity severity,
                       const ::Engine::GameObject* /*context*/) {
    // The engine log has no object to highlight; the text stays exactly as given.
    Log(message, priority, severity);
}

void EngineOutput::Log(std::string_view message, uint32_t /*priority*/, Severity severity) {
    const ::Engine::LogLevel level = severity == Severity::Error     ? ::Engine::LogLevel::Error
                                     : severity == Severity::Warning ? ::Engine::LogLevel::Warning
                                                                     : ::Engine::LogLevel::Info;
    if (level < ::Engine::Log::MinimumLevel()) return;
    ::Engine::Log::Write(level, message);
}

}  // namespace Vestra::FilteredLogger
