/*
 * Spaces out frames when vsync does not, by sleeping until a due time that moves on by one refresh
 * interval per frame.
 */
#include "app/desktop/FramePacer.h"

#include <algorithm>
#include <thread>

namespace Salon::Desktop {

namespace {

int RefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    // An unreported rate of 0, or one outside 24 to 500, falls back to 60.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate >= 24 && mode.refresh_rate <= 500)
        return mode.refresh_rate;
    return 60;
}

}  // namespace

FramePacer::FramePacer(SDL_Window* window, bool vsync)
    : m_Active(!vsync),
      m_Interval(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / RefreshRate(window)))),
      m_Next(std::chrono::steady_clock::now() + m_Interval) {}

void FramePacer::Wait() {
    if (!m_Active) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < m_Next) std::this_thread::sleep_until(m_Next);
    // After a late frame the next is due one full interval from now.
    m_Next = std::max(m_Next, now) + m_Interval;
}

}  // namespace Salon::Desktop
