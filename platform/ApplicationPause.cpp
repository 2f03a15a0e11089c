/*
 * Holds one bit per pause reason and tells the runtime only when the set changes between empty and
 * not empty.
 */
#include "platform/ApplicationPause.h"

#include "engine/core/Runtime.h"

namespace Platform {

ApplicationPause& ApplicationPause::Of(Engine::Runtime& runtime) { return runtime.PerRun<ApplicationPause>(); }

void ApplicationPause::Set(Engine::Runtime& runtime, Reason reason, bool held) {
    const bool wasPaused = Paused();
    m_Held = held ? m_Held | Bit(reason) : m_Held & ~Bit(reason);
    if (Paused() != wasPaused) runtime.SetApplicationPause(Paused());
}

}  // namespace Platform
