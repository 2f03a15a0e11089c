#pragma once
#include <SDL.h>

namespace Salon::Desktop {

// The renderer for the game window. The picture is filled on the CPU, so a GPU renderer only
// copies one texture to the screen; without a real GPU (OpenGL on a software rasteriser), SDL's
// software renderer makes that copy for less, straight into the window.
class WindowRenderer {
public:
    // Null with SDL's error set when no renderer can be made.
    static SDL_Renderer* Create(SDL_Window* window);
    // SDL's own software renderer, which draws into a surface in memory.
    static bool IsSoftware(SDL_Renderer* renderer);
    // Whether presenting waits for the display's refresh, so the loop needs no pacing of its own.
    static bool WaitsForVsync(SDL_Renderer* renderer);
};

}  // namespace Salon::Desktop
