#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "logging/Logger.h"
#include "logging/LoggerTypes.h"

namespace Vestra::FilteredLogger {

// Makes a logger on first use, once, whichever threads ask at the same time; the others wait.
// While its loaders run, the creating thread's own uses get the logger as it is so far (no
// second one is made) and IsCreated() answers false.
class LoggerHolder {
public:
    explicit LoggerHolder(std::function<LoggerTypes()> types) : m_Types(std::move(types)) {}
    LoggerHolder(const LoggerHolder&) = delete;
    LoggerHolder& operator=(const LoggerHolder&) = delete;

    Logger& Get();
    bool IsCreated() const { return m_Ready.load(std::memory_order_acquire) != nullptr; }

private:
    std::function<LoggerTypes()> m_Types;
    std::mutex m_CreateMutex;
    std::unique_ptr<Logger> m_Logger;
    std::atomic<Logger*> m_Ready{nullptr};
};

}  // namespace Vestra::FilteredLogger
