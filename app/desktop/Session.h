#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/base/Vector2.h"
#include "engine/core/Runtime.h"

namespace Salon::Desktop {

// The engine as the headless runner builds it, with the first scene loaded, the UI laid out for
// the given screen and measured on the faces the front-end draws with (TtfFontMetrics) and, when
// asked, the autopilot playing. Null with `error` set on failure.
std::unique_ptr<Engine::Runtime> StartSession(const char* executable, const Options& options, Engine::Vector2 screenSize,
                                              std::string& error);

// Writes a surface of any pixel format to a PNG file.
bool WritePng(const std::string& path, SDL_Surface& surface);

}  // namespace Salon::Desktop
