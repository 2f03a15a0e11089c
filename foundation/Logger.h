#pragma once

namespace Tarvo::Tech {

// The framework's own trivial logger (distinct from the publisher's filtered logger).
class Logger {
public:
    static void Log();
};

}  // namespace Tarvo::Tech
