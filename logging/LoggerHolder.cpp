/*
 * Builds the logger under a lock and publishes its pointer only once its loaders have run.
 */
#include "logging/LoggerHolder.h"

namespace Vestra::FilteredLogger {

namespace {

struct Creating {
    const LoggerHolder* holder = nullptr;
    Logger* logger = nullptr;
};
thread_local Creating t_Creating;

}  // namespace

Logger& LoggerHolder::Get() {
    if (Logger* ready = m_Ready.load(std::memory_order_acquire)) return *ready;
    // Must precede the lock: a loader that logs re-enters here on the thread already holding this
    // non-recursive mutex.
    if (t_Creating.holder == this) return *t_Creating.logger;
    std::lock_guard lock(m_CreateMutex);
    if (Logger* ready = m_Ready.load(std::memory_order_acquire)) return *ready;
    m_Logger = std::make_unique<Logger>(m_Types ? m_Types() : LoggerTypes{});
    const Creating outer = t_Creating;
    t_Creating = {this, m_Logger.get()};
    // Restores the outer record even if loading throws, so creations can nest.
    struct Restore {
        Creating previous;
        ~Restore() { t_Creating = previous; }
    } restore{outer};
    m_Logger->LoadConfigurations();
    m_Ready.store(m_Logger.get(), std::memory_order_release);
    return *m_Logger;
}

}  // namespace Vestra::FilteredLogger
