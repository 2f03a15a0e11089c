#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "logging/ILoggerOutputConfig.h"

namespace Vestra::FilteredLogger {

// Supplies an output configuration, found when the logger is created (see LoggerTypes).
class ILoggerOutputConfigLoader {
public:
    using ConfigPtr = std::shared_ptr<const ILoggerOutputConfig>;
    virtual ~ILoggerOutputConfigLoader() = default;

    // (newConfig, oldConfig); either may be null. Raised on the main thread.
    ::Engine::Event<ConfigPtr, ConfigPtr> LoggerOutputConfigChangedFrom;

    virtual bool AutogenerateCategories() const = 0;
    // The configuration, or null when this loader has none.
    virtual ConfigPtr Load() = 0;
};

}  // namespace Vestra::FilteredLogger
