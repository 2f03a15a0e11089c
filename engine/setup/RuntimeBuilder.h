#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Vector2.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationSystem.h"

namespace Engine {

// Which engine systems a runtime is built with. A program takes every default; a test world
// turns off what it leaves out. Each switch names what goes with it.
struct RuntimeSettings {
    // Preferences and the save file, written by the background storage writer.
    bool storage = true;
    // Calls into the "Android classes" and their answers as messages to named objects.
    bool platformBridge = true;
    bool physics = true;
    // The UI canvases and fingers; a test may give its own screen size.
    bool ui = true;
    std::optional<Vector2> screenSize;
    bool input = true;
    bool navigation = true;
    NavigationSettings navigationSettings;
    bool tweens = true;
    // Cameras, particles, audio and haptics.
    bool effects = true;
    // Materials and the display's safe area.
    bool display = true;
};

// The engine's part of every runtime of the program: scene files and templates read from the
// configured content folder, then the systems `settings` asks for, in their frame order.
class RuntimeBuilder {
public:
    // Null with `error` set when the content's build list is unreadable.
    static std::unique_ptr<Runtime> Build(RuntimeConfig config, const RuntimeSettings& settings, std::string& error);
};

}  // namespace Engine
