#pragma once
#include <SDL.h>

#include <chrono>

namespace Salon::Desktop {

// Keeps a renderer without vsync from drawing as fast as it can: each frame ends at the display's
// next refresh (60 Hz when the display does not say).
class FramePacer {
public:
    FramePacer(SDL_Window* window, bool vsync);
    // At the end of a frame: waits until the next one is due. A late frame does not make the
    // next ones hurry.
    void Wait();

private:
    bool m_Active;
    std::chrono::steady_clock::duration m_Interval;
    std::chrono::steady_clock::time_point m_Next;
};

}  // namespace Salon::Desktop
