/*
 * Runs the game on a desktop in three ways: in a window, as a single off-screen picture, or as a
 * timed off-screen benchmark. Each way starts a session, advances it in steps, captures a
 * FrameSnapshot and hands it to a FramePainter. The window loop also turns real time into fixed
 * steps, feeds SDL events to DesktopInput before stepping, and draws a blend of the last two
 * snapshots. Without a display, or when SDL cannot start, the window run becomes a headless
 * autoplay. Local objects are declared so that renderers, surfaces and SDL itself are released in
 * a workable order.
 */
#include "app/desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/FrameTimes.h"
#include "app/HeadlessRunner.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/FramePainter.h"
#include "app/desktop/FrameSnapshot.h"
#include "app/desktop/Overlays.h"
#include "app/desktop/Session.h"
#include "app/desktop/SessionReplay.h"
#include "app/desktop/SoundPlayer.h"
#include "app/desktop/TtfFontMetrics.h"
#include "app/desktop/WindowRenderer.h"
#include "engine/base/FreeWith.h"
#include "engine/services/Resources.h"
#include "engine/services/DisplaySettings.h"
#include "engine/ui/UISystem.h"
#include "platform/NetworkReachability.h"
#include "platform/AddressOpener.h"
#include "platform/ApplicationPause.h"
#include "platform/WindowManager.h"

namespace Salon::Desktop {

namespace {

// The window's starting size, and the fixed size of the off-screen pictures.
constexpr int kWidth = 1280, kHeight = 720;

// Decides from the environment alone, before SDL is touched, whether a window is worth trying.
bool HasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return v && *v;
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // These two SDL drivers work without a display, so naming one of them is enough. Another
    // driver name does not count by itself.
    return driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
}

using Micros = std::chrono::duration<float, std::micro>;

// Each SDL object has one owner, which frees it with SDL's own function.
using WindowPtr = std::unique_ptr<SDL_Window, Engine::FreeWith<&SDL_DestroyWindow>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, Engine::FreeWith<&SDL_DestroyRenderer>>;
using SurfacePtr = std::unique_ptr<SDL_Surface, Engine::FreeWith<&SDL_FreeSurface>>;

// SDL's video and events for as long as it lives; declared before the objects made with it, so
// SDL_Quit runs after they are freed.
class SdlVideo {
public:
    // SDL_Init returns 0 on success. The result is kept so that the destructor quits only what was
    // started.
    SdlVideo() : m_Ready(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
    ~SdlVideo() {
        if (m_Ready) SDL_Quit();
    }
    // A copy would call SDL_Quit a second time, so copying is ruled out.
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool Ready() const { return m_Ready; }

private:
    bool m_Ready;
};

// Plays without a window on a copy of the options, since the caller's are const, and forces the
// autopilot because nobody can give input.
int PlayHeadless(const char* executable, const Options& options) {
    Options headless = options;
    headless.autoplay = true;
    return RunHeadless(executable, headless);
}

// The scissors of the splash screen, as the window's icon in the task bar.
void SetWindowIcon(SDL_Window* window, const std::filesystem::path& contentDirectory) {
    const auto picture = Engine::Resources(contentDirectory).LoadPicture("UI/Icon_Scissors");
    // The icon is optional: without the picture the window simply keeps its default one.
    if (!picture) return;
    auto pixels = picture->pixels;  // SDL wants writable pixels, though it only reads the icon
    // SDL does not copy these pixels; the surface points into the vector above. The vector is
    // declared first, so it outlives the surface. A row is width * 4 bytes, one byte for each of
    // the RGBA channels.
    SurfacePtr icon(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture->width, picture->height, 32,
                                                       picture->width * 4, SDL_PIXELFORMAT_RGBA32));
    if (icon) SDL_SetWindowIcon(window, icon.get());
}

// Steps until the given game time has passed or the game asks to quit. The small 1e-9 allowance
// absorbs rounding: sixty steps of 1/60 s may add up to slightly less than 1, and without it a run
// of one second could take a 61st step.
void RunFor(Engine::Runtime& runtime, double seconds) {
    const double end = runtime.GetClock().UnscaledTime() + seconds - 1e-9;
    while (runtime.GetClock().UnscaledTime() < end && !runtime.QuitRequested()) runtime.Step();
}

// A software renderer on a plain surface: it needs no video driver and no display.
struct OffscreenTarget {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)};
    // The software renderer draws into the surface, so it must be made after it and destroyed
    // before it. Members are destroyed in reverse order of declaration, which makes the order of
    // these two lines matter.
    RendererPtr renderer{surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr};  // after the surface

    OffscreenTarget() {
        // Also reached when the surface failed, as the renderer is then null too. Callers test the
        // renderer and stop.
        if (!renderer) std::fprintf(stderr, "salon: cannot create a software renderer: %s\n", SDL_GetError());
    }
};

// The display the game is drawn on, for the platform's display metrics: the drawable size in
// pixels and the display's density (96 dpi, the desktop's usual, when the display does not say).
void ReportDisplay(SDL_Window* window, Engine::Runtime& runtime, int width, int height) {
    auto* windows = runtime.GetSystem<Platform::WindowManager>();
    if (!windows) return;
    float dpi = 0;
    // Written as !(dpi > 0) so that zero, negative and NaN densities all fall back to 96, as does
    // a failed query.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), nullptr, &dpi, nullptr) != 0 || !(dpi > 0)) dpi = 96;
    windows->SetDisplay(width, height, dpi);
}

}  // namespace

// Plays the wanted time without painting, then paints once. Returns 2 when the session, the
// renderer or the file fails, otherwise 0.
int RunScreenshot(const char* executable, const Options& options) {
    std::string error;
    auto runtime = StartSession(executable, options, {kWidth, kHeight}, error);
    if (!runtime) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    RunFor(*runtime, options.seconds);
    OffscreenTarget target;
    if (!target.renderer) return 2;
    int status = 0;
    {
        // The painter lives in an inner block so that it is gone before the runtime quits and
        // before the target is freed.
        FramePainter painter(target.renderer.get(), target.surface.get(), TtfFontMetrics::FacesOf(*runtime));
        // A missing font is reported but does not fail the run.
        if (!painter.Text().Ready()) std::fprintf(stderr, "salon: no font found; labels are left out\n");
        Overlays overlays;
        painter.Paint(*runtime, FrameSnapshot::Capture(*runtime), {kWidth, kHeight}, &overlays);
        SDL_RenderPresent(target.renderer.get());
        // The pixels are read from the surface, so this has to come after the painting and the
        // present.
        if (!WritePng(options.screenshot.string(), *target.surface)) {
            std::fprintf(stderr, "salon: cannot write %s\n", options.screenshot.string().c_str());
            status = 2;
        } else if (!options.quiet) {
            std::printf("screenshot %s after %.2f game seconds (frame %lld)\n", options.screenshot.string().c_str(),
                        runtime->GetClock().UnscaledTime(), static_cast<long long>(runtime->GetClock().FrameCount()));
        }
    }
    runtime->Quit();
    return status;
}

// Runs as fast as the machine allows: options.seconds counts game time, not real time. At 1/60 s
// per step, 10 seconds give about 600 painted frames however long they take.
int RunRenderBenchmark(const char* executable, const Options& options) {
    std::string error;
    auto runtime = StartSession(executable, options, {kWidth, kHeight}, error);
    if (!runtime) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    OffscreenTarget target;
    if (!target.renderer) return 2;
    FrameTimes frameMicros, renderMicros;
    size_t trianglesTotal = 0, trianglesMax = 0;
    {
        // One step and one picture per frame, as a 60 Hz display would draw them.
        FramePainter painter(target.renderer.get(), target.surface.get(), TtfFontMetrics::FacesOf(*runtime));
        Overlays overlays;
        // Both snapshots start equal, so the blend has two valid ends from the first frame on.
        FrameSnapshot previous = FrameSnapshot::Capture(*runtime), current = previous;
        const double end = runtime->GetClock().UnscaledTime() + options.seconds - 1e-9;
        while (runtime->GetClock().UnscaledTime() < end && !runtime->QuitRequested()) {
            const auto work = std::chrono::steady_clock::now();
            runtime->Step();
            // The old picture is moved out and current is refilled at once; nothing may read
            // current between these two lines.
            previous = std::move(current);
            current = FrameSnapshot::Capture(*runtime);
            const auto paint = std::chrono::steady_clock::now();
            // There is no leftover real time to derive a blend from here, so the midpoint between
            // the two steps is used for each frame.
            painter.Paint(*runtime, FrameSnapshot::Blend(previous, current, 0.5f), {kWidth, kHeight}, &overlays);
            SDL_RenderPresent(target.renderer.get());
            const auto painted = std::chrono::steady_clock::now();
            // The render time covers the blend, the paint and the present. The frame time below
            // starts earlier, so it also holds the step and the capture.
            renderMicros.Add(Micros(painted - paint).count());
            frameMicros.Add(Micros(painted - work).count());
            trianglesTotal += painter.WorldTriangles();
            trianglesMax = std::max(trianglesMax, painter.WorldTriangles());
        }
    }
    // One line of name=value pairs. The mean guards against a run with no frames, where it would
    // divide by zero.
    std::printf("render_benchmark frames=%zu size=%dx%d frame_us_p50=%.1f frame_us_p99=%.1f frame_us_max=%.1f "
                "render_us_p50=%.1f render_us_p99=%.1f render_us_max=%.1f triangles_mean=%zu triangles_max=%zu\n",
                frameMicros.Count(), kWidth, kHeight, frameMicros.Percentile(0.5), frameMicros.Percentile(0.99),
                frameMicros.Max(), renderMicros.Percentile(0.5), renderMicros.Percentile(0.99), renderMicros.Max(),
                frameMicros.Count() ? trianglesTotal / frameMicros.Count() : 0, trianglesMax);
    runtime->Quit();
    return 0;
}

// Sets up SDL, the window and the session, then loops over events, steps, painting and waiting
// until the window closes or the game quits. A missing display or a failed SDL start falls back to
// headless play, but a failed renderer or session returns 2.
int RunWindow(const char* executable, const Options& options) {
    if (!HasDisplay()) {
        if (!options.quiet) std::fprintf(stderr, "salon: no display found; playing headless with the autopilot\n");
        return PlayHeadless(executable, options);
    }
    const auto launched = std::chrono::steady_clock::now();
    // Declared in the order they are made, so they are freed in reverse: the game first, SDL last.
    SdlVideo video;
    if (!video.Ready()) {
        std::fprintf(stderr, "salon: cannot open a window (%s); playing headless\n", SDL_GetError());
        return PlayHeadless(executable, options);
    }
    // The result is not needed: if this fails the game still plays with mouse, touch and keys.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // SDL would otherwise also send a made-up mouse event for each touch, and one finger would
    // arrive as two pointers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    WindowPtr windowOwner(SDL_CreateWindow("Salon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                           SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    // The renderer belongs to the window, so its owner is declared second and frees it first. A
    // failed window gives a null renderer, which the one check below covers.
    RendererPtr rendererOwner(windowOwner ? WindowRenderer::Create(windowOwner.get()) : nullptr);
    if (!rendererOwner) {
        std::fprintf(stderr, "salon: cannot create a renderer: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = windowOwner.get();
    SDL_Renderer* renderer = rendererOwner.get();
    int width = kWidth, height = kHeight;
    // On a high-density display the drawable can have more pixels than the window's nominal size,
    // for example 2560x1440 for a 1280x720 window. The session and the painter work with the
    // drawable size.
    SDL_GetRendererOutputSize(renderer, &width, &height);
    std::string error;
    auto runtime = StartSession(executable, options, {static_cast<float>(width), static_cast<float>(height)}, error);
    if (!runtime) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    ReportDisplay(window, *runtime, width, height);
    SetWindowIcon(window, runtime->Config().contentDirectory);
    // A person at the window is online when the machine is, unless the settings say otherwise.
    if (auto* network = runtime->GetSystem<Platform::NetworkReachability>())
        network->SetDefaultSource(Platform::NetworkSettings::Source::Interfaces);
    // A person at the window may open addresses; every other run only records them.
    if (auto* opener = runtime->GetSystem<Platform::AddressOpener>()) opener->SetMode(Platform::AddressOpener::Mode::Launch);
    {
        // This block ends the painter, sound and input objects while the runtime, renderer and
        // window still exist.
        FramePainter painter(renderer, nullptr, TtfFontMetrics::FacesOf(*runtime));
        FramePacer pacer(window, WindowRenderer::WaitsForVsync(renderer));
        DesktopInput input;
        input.NoteScreen(*runtime, {static_cast<float>(width), static_cast<float>(height)});
        SoundPlayer sound(runtime->Config().contentDirectory / "sounds");
        Overlays overlays;
        auto* display = runtime->GetSystem<Engine::DisplaySettings>();
        if (display) display->SetPresentsFrames(true);
        FrameSnapshot previous = FrameSnapshot::Capture(*runtime), current = previous;
        // Falls back to 60 steps a second, as a zero step would never drain the accumulator below.
        const double step = runtime->GetClock().FixedDeltaTime() > 0 ? runtime->GetClock().FixedDeltaTime() : 1.0 / 60.0;
        // Real time in seconds that has not been turned into steps yet.
        double accumulator = 0;
        auto last = std::chrono::steady_clock::now();
        // minimised remembers whether the background pause was set here, so that it is set and
        // lifted in pairs.
        bool firstFrame = true, running = true, minimised = false;
        FrameTimes frameMicros, renderMicros;
        // Asks for room for 65,536 frames up front, about 18 minutes at 60 frames a second.
        frameMicros.Reserve(1 << 16);
        renderMicros.Reserve(1 << 16);
        while (running && !runtime->QuitRequested()) {
            SDL_Event e;
            int windowW = width, windowH = height;
            SDL_GetWindowSize(window, &windowW, &windowH);
            // SDL reports the mouse in window units rather than drawable pixels, so the input code
            // gets this size to scale from.
            const Engine::Vector2 logical{static_cast<float>(windowW), static_cast<float>(windowH)};
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // A resize has to reach the display metrics, the UI layout and the input
                    // recording together. If the UI kept the old size, presses would be scaled to
                    // the wrong place.
                    SDL_GetRendererOutputSize(renderer, &width, &height);
                    ReportDisplay(window, *runtime, width, height);
                    if (auto* ui = runtime->GetSystem<Engine::UISystem>())
                        ui->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
                    input.NoteScreen(*runtime, {static_cast<float>(width), static_cast<float>(height)});
                }
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The focus change is applied to the runtime here and passed to the input
                    // object as well, because a replay has to repeat it.
                    runtime->SetApplicationFocus(false);
                    input.NoteFocus(*runtime, false);
                }
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    runtime->SetApplicationFocus(true);
                    input.NoteFocus(*runtime, true);
                }
                // Minimising is a phone's trip to the background: the game is paused and resumed
                // (not while a full-screen advert still covers it).
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised) {
                    minimised = true;
                    Platform::ApplicationPause::Of(*runtime).Set(*runtime, Platform::ApplicationPause::Reason::Background, true);
                    input.NotePause(*runtime, true);
                }
                // Restored and maximised events also come without an earlier minimise; the flag
                // keeps those from lifting a pause that was not set here.
                if (e.type == SDL_WINDOWEVENT && minimised &&
                    (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)) {
                    minimised = false;
                    Platform::ApplicationPause::Of(*runtime).Set(*runtime, Platform::ApplicationPause::Reason::Background, false);
                    input.NotePause(*runtime, false);
                }
                // Presses on an advert reach its controls through the engine's input, as every finger does.
                input.Handle(e, *runtime, logical);
            }
            const auto now = std::chrono::steady_clock::now();
            accumulator += std::chrono::duration<double>(now - last).count();
            last = now;
            // The game only ever advances in whole fixed steps; a slow frame catches up a few.
            if (accumulator > step * 6) accumulator = step * 6;
            const auto work = std::chrono::steady_clock::now();
            // May run no steps or several. With 1/60 s steps, 40 ms of waiting time gives two
            // steps and leaves 6.7 ms for the next frame.
            while (accumulator >= step) {
                // Must come right before the step, since it sets the stick and lifts scripted
                // fingers for that step.
                input.BeforeStep(*runtime);
                runtime->Step();
                accumulator -= step;
                previous = std::move(current);
                current = FrameSnapshot::Capture(*runtime);
                // Sound and overlays are updated after each step rather than once per picture, so
                // a frame that catches up several steps skips none.
                sound.Update(*runtime);
                overlays.Update(*runtime);
            }
            const Engine::Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
            const auto paint = std::chrono::steady_clock::now();
            // The leftover time places the picture between the last two steps: 6.7 ms of a 16.7 ms
            // step gives 0.4. The picture therefore trails the game by up to one step but moves
            // smoothly at display rates that differ from the step rate.
            painter.Paint(*runtime, FrameSnapshot::Blend(previous, current, static_cast<float>(accumulator / step)), screen, &overlays);
            const auto painted = std::chrono::steady_clock::now();
            // Both times are taken before the present and the pacing, so waiting for the display
            // is not counted as work.
            renderMicros.Add(Micros(painted - paint).count());
            frameMicros.Add(Micros(painted - work).count());
            SDL_RenderPresent(renderer);
            if (display) display->NoteFramePresented();
            pacer.Wait();
            // The launch time is measured once, after the first picture has been presented and
            // paced.
            if (firstFrame) {
                firstFrame = false;
                if (!options.quiet)
                    std::printf("first frame after %.0f ms\n",
                                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count());
                std::fflush(stdout);
            }
        }
        SDL_RendererInfo info{};
        // info starts zeroed, so a failed query leaves the name null and the line below prints a
        // question mark.
        SDL_GetRendererInfo(renderer, &info);
        if (!options.quiet)
            std::printf("frames_drawn=%zu steps=%lld renderer=%s frame_us_p50=%.1f frame_us_p99=%.1f frame_us_max=%.1f "
                        "render_us_p50=%.1f render_us_p99=%.1f\n",
                        frameMicros.Count(), static_cast<long long>(runtime->GetClock().FrameCount()), info.name ? info.name : "?",
                        frameMicros.Percentile(0.5), frameMicros.Percentile(0.99), frameMicros.Max(),
                        renderMicros.Percentile(0.5), renderMicros.Percentile(0.99));
        // Reached however the loop ended, but not on the early returns above. The seed is stored
        // along with the input.
        SaveRecordedInput(input.Recorded(), runtime->Config().dataDirectory / "last-session-input.json", options.seed);
        runtime->Quit();
    }
    return 0;
}

}  // namespace Salon::Desktop
