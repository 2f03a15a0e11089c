/*
 * Sends each message to the installed sink or to standard error, one at a time under a single
 * lock. The minimum level is kept in an atomic outside that lock, and Write does not check it;
 * Emit does so before formatting. The state sits in function statics, so logging works even during
 * static initialisation.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Engine {

namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
std::atomic<LogLevel>& Minimum() {
    static std::atomic<LogLevel> level{LogLevel::Info};
    return level;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    // A string_view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

void Log::SetMinimumLevel(LogLevel level) { Minimum() = level; }
LogLevel Log::MinimumLevel() { return Minimum(); }

}  // namespace Engine
