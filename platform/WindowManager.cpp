/*
 * Answers the phone's display-metrics query from settings that a front-end can change while the
 * game runs. The settings sit in a block shared by the object and the handler it registers with
 * the bridge, and the block's mutex guards them from then on.
 */
#include "platform/WindowManager.h"

#include <fmt/format.h>

#include <mutex>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"

namespace Platform {

struct WindowManager::Shared {
    mutable std::mutex mutex;
    DisplaySettings display;
};

WindowManager::WindowManager(Engine::Runtime& runtime, DisplaySettings settings) : m_Shared(std::make_shared<Shared>()) {
    m_Shared->display = settings;
    auto* bridge = runtime.GetSystem<Engine::PlatformBridge>();
    if (!bridge) {
        Engine::Log::Warning("{}: no platform bridge to register with", CLASS_NAME);
        return;
    }
    // A weak reference lets the handler outlive this object: the lock then fails and the answer is
    // an empty string.
    std::weak_ptr<Shared> weak = m_Shared;
    bridge->RegisterStatic(CLASS_NAME, METRICS_METHOD, [weak](const Engine::PlatformArgs&) -> std::string {
        auto shared = weak.lock();
        if (!shared) return {};
        std::lock_guard lock(shared->mutex);
        const DisplaySettings& d = shared->display;
        // One density fills both places; the defaults give "2340 1080 440 440".
        return fmt::format("{} {} {} {}", d.widthPixels, d.heightPixels, d.dpi, d.dpi);
    });
}

void WindowManager::SetDisplay(int widthPixels, int heightPixels, float dpi) {
    std::lock_guard lock(m_Shared->mutex);
    DisplaySettings& d = m_Shared->display;
    if (widthPixels > 0) d.widthPixels = widthPixels;
    if (heightPixels > 0) d.heightPixels = heightPixels;
    if (dpi > 0) d.dpi = dpi;
}

DisplaySettings WindowManager::Display() const {
    std::lock_guard lock(m_Shared->mutex);
    return m_Shared->display;
}

}  // namespace Platform
