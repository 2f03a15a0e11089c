#pragma once
#include <memory>

#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

// The display the game is shown on, in pixels and dots per inch.
struct DisplaySettings {
    // Headless runs have no window: a phone held sideways, as the game is played.
    int widthPixels = 2340;
    int heightPixels = 1080;
    float dpi = 440;
};

// Desktop stand-in for the phone's window manager, registered with the platform bridge:
//   "android.view.WindowManager"."getDefaultDisplayMetrics"() -> "widthPixels heightPixels xdpi ydpi"
// Headless it answers the "display" settings; a window front-end reports its drawable size and
// its display's density as they change. Any thread.
class WindowManager : public Engine::System {
public:
    static constexpr const char* CLASS_NAME = "android.view.WindowManager";
    static constexpr const char* METRICS_METHOD = "getDefaultDisplayMetrics";

    WindowManager(Engine::Runtime& runtime, DisplaySettings settings);

    // The window's size in pixels and its display's density; a density of 0 or less is left as it was.
    void SetDisplay(int widthPixels, int heightPixels, float dpi);
    DisplaySettings Display() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_Shared;
};

}  // namespace Platform
