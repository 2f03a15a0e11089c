#pragma once
#include <cstdint>
#include <string>

#include "logging/Severity.h"

namespace Vestra::FilteredLogger {

// One filter row of an output configuration: what passes for messages of one category.
struct CategoryConfig {
    std::string category;  // dotted, e.g. "Vestra.Privacy"
    Severity logTypeFilter = kAnySeverity;
    uint32_t minimumPriority = 0;
    bool readOnlyCategory = false;  // for editing tools only

    // The mask of the severities whose flag is set.
    static constexpr Severity EvaluateSeverityFilter(bool logInfo, bool logWarning, bool logError) {
        return (logInfo ? Severity::Info : Severity::None) | (logWarning ? Severity::Warning : Severity::None) |
               (logError ? Severity::Error : Severity::None);
    }
    struct Flags {
        bool logInfo = false;
        bool logWarning = false;
        bool logError = false;
    };
    static constexpr Severity EvaluateSeverityFilter(Flags flags) {
        return EvaluateSeverityFilter(flags.logInfo, flags.logWarning, flags.logError);
    }
};

}  // namespace Vestra::FilteredLogger
