#include "core/Performance.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/Runtime.h"
#include "logging/Log.h"

namespace Vestra {

namespace {

// Ticks of 100 ns from a monotonic clock: an execution timer measures real time.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// The running runtime's timers: a restart measures nothing left over.
struct Executions {
    std::mutex mutex;
    // The transparent comparator lets find and contains take a string_view without building a
    // string.
    std::map<std::string, int64_t, std::less<>> registered;  // key -> start in ticks
};

Executions* RegisteredExecutions() {
    ::Engine::Runtime* runtime = ::Engine::Runtime::Current();
    return runtime ? &runtime->PerRun<Executions>() : nullptr;
}

int64_t NowTicks() {
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void Performance::StartExecution(std::string_view key) {
    Executions* executions = RegisteredExecutions();
    if (!executions) return;
    auto& e = *executions;
    {
        std::lock_guard lock(e.mutex);
        if (!e.registered.contains(key)) {
            e.registered.emplace(std::string(key), NowTicks());
            return;
        }
    }
    Log::InfoFormat("The key {0} already is measured. ignoring", key);
}

void Performance::EndExecution(std::string_view key) {
    const int64_t now = NowTicks();
    std::optional<int64_t> start;
    if (Executions* executions = RegisteredExecutions()) {
        auto& e = *executions;
        std::lock_guard lock(e.mutex);
        if (auto it = e.registered.find(key); it != e.registered.end()) {
            start = it->second;
            e.registered.erase(it);
        }
    }
    if (!start) {
        Log::InfoFormat("The key {0} already not being currently measured. ignoring", key);
        return;
    }
    const double seconds = static_cast<double>(now - *start) / 1e7;
    const double frames = seconds / static_cast<double>(0.016666668f);
    Log::InfoFormat("Execution of {0} ended. Measured time: {1}. Approx: {2} 60FPS frames", key, seconds, frames);
}

size_t Performance::RegisteredExecutionCount() {
    Executions* e = RegisteredExecutions();
    if (!e) return 0;
    std::lock_guard lock(e->mutex);
    return e->registered.size();
}

}  // namespace Vestra
