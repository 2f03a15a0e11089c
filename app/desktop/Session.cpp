/*
 * Builds an engine session that is ready to step, and saves surfaces as PNG files. StartSession
 * creates the runtime, sets the screen size and font metrics, adds the optional helpers and loads
 * the scene last, so all of these are in place when the first scene comes up. Each failure on the
 * way returns null and leaves the reason in the caller's error string.
 */
#include "app/desktop/Session.h"

#include "app/ArrowFollower.h"
#include "app/Autopilot.h"
#include "app/DebugTools.h"
#include "app/EngineSetup.h"
#include "app/Paths.h"
#include "app/desktop/TtfFontMetrics.h"
#include "engine/base/Log.h"
#include "engine/ui/UISystem.h"
#include "platform/AdvertViewer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Salon::Desktop {

std::unique_ptr<Engine::Runtime> StartSession(const char* executable, const Options& options, Engine::Vector2 screenSize,
                                              std::string& error) {
    auto runtime = CreateEngineForRun(executable, options, error);
    if (!runtime) return nullptr;
    if (auto* ui = runtime->GetSystem<Engine::UISystem>()) ui->SetScreenSize(screenSize);
    // Labels are laid out on the faces they will be drawn with, from the first scene on.
    TtfFontMetrics::Install(*runtime);
    // The player at the window watches the adverts, or the autopilot when it plays.
    if (auto* viewer = runtime->GetSystem<Platform::AdvertViewer>()) viewer->SetEnabled(false);
    if (options.debug.Any()) runtime->AddSystem<DebugTools>(options.debug);
    if (options.autoplay) InstallAutopilot(*runtime);
    if (options.followArrow) InstallArrowFollower(*runtime);
    const int sceneIndex = options.scene.value_or(0);
    if (!runtime->Scenes().LoadSceneNow(sceneIndex, &error)) {
        // The right side is built before the assignment, so the loader's own reason survives at
        // the end of the message.
        error = "cannot load scene " + std::to_string(sceneIndex) + ": " + error;
        return nullptr;
    }
    return runtime;
}

bool WritePng(const std::string& path, SDL_Surface& surface) {
    // RGBA32 means the bytes R, G, B, A in memory order on any endianness, which is what the PNG
    // writer expects for four channels.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    // The pitch is passed as the row stride, so padding at the end of a row is skipped.
    const bool ok = stbi_write_png(path.c_str(), rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch) != 0;
    SDL_FreeSurface(rgba);
    return ok;
}

}  // namespace Salon::Desktop
