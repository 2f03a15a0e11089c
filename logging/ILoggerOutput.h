#pragma once
#include <cstdint>
#include <string_view>

#include "logging/Severity.h"

namespace Engine {
class GameObject;
}

namespace Vestra::FilteredLogger {

// Where messages end up. Called from any thread at once, so implementations must be thread-safe.
// The context is only valid during the call and must not be kept.
class ILoggerOutput {
public:
    virtual ~ILoggerOutput() = default;
    virtual void Log(std::string_view message, uint32_t priority, Severity severity,
                     const ::Engine::GameObject* context) = 0;
    virtual void Log(std::string_view message, uint32_t priority, Severity severity) = 0;
};

}  // namespace Vestra::FilteredLogger
