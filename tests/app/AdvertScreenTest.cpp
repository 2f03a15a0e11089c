/*
 * Puts simulated adverts over a running game and checks that input goes to the advert's controls
 * while one covers the screen and to the game again once it is gone. The smaller tests run on
 * AdvertRig, a bare runtime stepped by hand; the larger ones start the real salon headless, as a
 * window session or with its picture drawn. SDL events go through DesktopInput, which also records
 * them, and a recorded list fed to a fresh runtime must lead to the same end. Timing is counted in
 * frames, 60 to a second, so an event's frame decides whether the close control is showing yet.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AdvertControls.h"
#include "app/AdvertLayout.h"
#include "app/Autopilot.h"
#include "app/EngineSetup.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/FramePainter.h"
#include "app/desktop/FrameSnapshot.h"
#include "app/desktop/Overlays.h"
#include "app/desktop/Session.h"
#include "app/desktop/SessionReplay.h"
#include "app/desktop/WindowRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "platform/AdvertDisplay.h"
#include "platform/AdvertViewer.h"
#include "app/PrivacyPopupDialog.h"
#include "salon/PlayerController.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Kind = Platform::AdvertDisplay::Kind;
using Salon::Desktop::DesktopInput;
using Salon::Desktop::RecordedInput;

// The UI system, the canvas's reference resolution, the advert layout and the pictures share this
// size, so a layout rect serves as a screen position without scaling. WindowPixel's flip depends
// on kH too.
constexpr int kW = 1280, kH = 720;

std::string Binary() { return std::string(SALON_TEST_BINARY_DIR) + "/app/salon"; }

// Window pixels (origin top-left) of a point on the engine's screen.
Vector2 WindowPixel(Vector2 screen) { return {screen.x, kH - screen.y}; }

// SDL's mouse fields are integers, so fractions of a pixel are cut off. A type other than motion
// is filled in as a left button event.
SDL_Event MouseEvent(Uint32 type, Vector2 windowPixel) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<int>(windowPixel.x);
        e.motion.y = static_cast<int>(windowPixel.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(windowPixel.x);
        e.button.y = static_cast<int>(windowPixel.y);
    }
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    return e;
}

// `what` is an axis for axis motion and a button otherwise; `value` counts for an axis alone and
// must fit 16 signed bits, so 32767 is the stick fully to one side.
SDL_Event PadEvent(Uint32 type, int what, int value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
        e.caxis.axis = static_cast<Uint8>(what);
        e.caxis.value = static_cast<Sint16>(value);
    } else {
        e.cbutton.button = static_cast<Uint8>(what);
    }
    return e;
}

// SDL gives touches as fractions of the window from its top left, so {0.5, 0.5} is pixel (640,
// 360) here. The fixed finger id ties a down, its motions and its up into one touch.
SDL_Event TouchEvent(Uint32 type, Vector2 normalised) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 3;
    e.tfinger.x = normalised.x;
    e.tfinger.y = normalised.y;
    return e;
}

// The window's engine in small: the UI and input on a 1280x720 screen, the advert display and
// its controls, the on-screen stick, a settings button that Start taps, and the game's ear for Escape.
struct AdvertRig {
    // Declared first and so destroyed last: the subscriptions below are released while the runtime
    // still exists. The raw pointers point at objects the runtime holds.
    Engine::Runtime rt;
    Platform::AdvertDisplay* display = nullptr;
    Engine::Joystick* stick = nullptr;
    int settingsClicks = 0;
    int escapes = 0;
    Engine::Subscription clicks, escape;

    AdvertRig() {
        rt.AddSystem<Engine::UISystem>(rt, Vector2{kW, kH});
        rt.AddSystem<Engine::InputSystem>();
        display = &rt.AddSystem<Platform::AdvertDisplay>(rt);
        rt.AddSystem<Salon::AdvertControls>(rt);
        stick = &rt.CreateGameObject("Stick").AddComponent<Engine::Joystick>();
        auto& canvas = rt.CreateGameObject("Canvas");
        canvas.AddComponent<Engine::Canvas>().m_ReferenceResolution = {kW, kH};
        auto& settings = rt.CreateGameObject("Settings Button", &canvas);
        auto& rect = Engine::RectTransform::Require(settings);
        // Anchor and pivot are both the top left corner and y points up, so the button covers x 20
        // to 100 and y 620 to 700, well away from the drags that start at window pixel (300, 400).
        rect.SetAnchors({0, 1}, {0, 1});
        rect.m_Pivot = {0, 1};
        rect.m_AnchoredPosition = {20, -20};
        rect.m_SizeDelta = {80, 80};
        settings.AddComponent<Engine::Image>();
        // The callbacks capture `this`, so a rig has to stay where it was built and must not be
        // copied or moved.
        clicks = settings.AddComponent<Engine::Button>().OnClick.Subscribe([this] { ++settingsClicks; });
        escape = Engine::InputSystem::OnEscape(rt, [this] { ++escapes; });
        rt.Step();
    }
};

// What a session looked like, frame by frame.
struct Frame {
    Vector2 stick;
    bool advert;
    int settingsClicks;
    int escapes;
    // Floats are compared exactly: a replayed stick direction that is merely close counts as a
    // difference.
    bool operator==(const Frame&) const = default;
};

// Plays a window session over an advert that the network shows at frame 20, closable 1 s later:
// a drag that the advert interrupts, a held key, the gamepad's stick, a touch, Escape and Start
// under the advert (which reach nothing), then Escape on the close control, and afterwards the
// same kinds of input reaching the game again. With `replay`, the recorded input is fed instead.
std::vector<Frame> PlayOverAdvert(const std::vector<RecordedInput>* replay, std::vector<RecordedInput>* record) {
    AdvertRig rig;
    DesktopInput input;
    // Kept outside the loop, so that a replay goes on in each frame from where it stopped in the
    // one before.
    size_t cursor = 0;
    std::vector<Frame> frames;
    const std::function<void(int)> script = [&](int f) {
        auto feed = [&](const SDL_Event& e) { input.Handle(e, rig.rt, {kW, kH}); };
        if (f == 5) feed(MouseEvent(SDL_MOUSEBUTTONDOWN, {300, 400}));
        // The drag moves 8 pixels a frame: 80 pixels at frame 15, where the test looks for
        // walking, and it is still held when the advert comes at frame 20.
        if (f > 5 && f < 45) feed(MouseEvent(SDL_MOUSEMOTION, {300.f + static_cast<float>(f - 5) * 8, 400}));
        if (f == 45) feed(MouseEvent(SDL_MOUSEBUTTONUP, {620, 400}));
        // W goes down and the gamepad's stick is pushed while the advert is up, and both stay held
        // until frames 100 and 101. That leaves a stretch after the advert closes in which they
        // must act on the game without a new event.
        if (f == 25) feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w));
        if (f == 26) feed(PadEvent(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32767));
        // This touch begins and ends under the advert, so none of it may show in the game, not
        // even after the close.
        if (f == 27) feed(TouchEvent(SDL_FINGERDOWN, {0.5f, 0.5f}));
        if (f > 27 && f < 40) feed(TouchEvent(SDL_FINGERMOTION, {0.5f + static_cast<float>(f - 27) * 0.01f, 0.5f}));
        if (f == 40) feed(TouchEvent(SDL_FINGERUP, {0.62f, 0.5f}));
        if (f == 30) feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE));  // before the close control: nothing
        if (f == 31) feed(PadEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
        // The advert came at frame 20 and its control shows 60 frames later, at about frame 80, so
        // this Escape finds it where the one at frame 30 did not.
        if (f == 85) feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE));  // taps the close control
        if (f == 100) feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W, SDLK_w));
        if (f == 101) feed(PadEvent(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 0));
        if (f == 110) feed(MouseEvent(SDL_MOUSEBUTTONDOWN, {300, 400}));
        // The same speed as the first drag, so frame 120 is again 80 pixels out and can be held to
        // the same limit as frame 15.
        if (f > 110 && f < 125) feed(MouseEvent(SDL_MOUSEMOTION, {300.f + static_cast<float>(f - 110) * 8, 400}));
        if (f == 125) feed(MouseEvent(SDL_MOUSEBUTTONUP, {420, 400}));
        if (f == 130) feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE));
        if (f == 132) feed(PadEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
    };
    for (int f = 0; f < 140; ++f) {
        // The network's part is the same live and replayed, as the simulated network's is for one seed.
        if (f == 20) rig.display->Show({.kind = Kind::Interstitial, .unitId = "int-unit", .closableAfter = 1});
        if (replay) {
            DesktopInput::Replay(rig.rt, *replay, cursor);
        } else {
            script(f);
            // Comes after the frame's events and before the step. The replay call above takes the
            // place of both the events and this call, so the two runs reach Step at the same
            // point.
            input.BeforeStep(rig.rt);
        }
        rig.rt.Step();
        // Read after the step, so frames[f] already shows the effect of the input given in frame
        // f.
        frames.push_back({rig.stick->Direction(), rig.display->FullScreenAdvert().has_value(), rig.settingsClicks, rig.escapes});
    }
    if (record) *record = input.Recorded();
    return frames;
}

TEST(AdvertScreen, AFullScreenAdvertBlocksEveryInputFromTheGameAndItsInputReplaysToTheSameEnd) {
    std::vector<RecordedInput> recorded;
    const std::vector<Frame> live = PlayOverAdvert(nullptr, &recorded);
    EXPECT_GT(live[15].stick.x, 0.3f) << "the drag walks before the advert";
    // The first frame without the advert. If it never closes this stays -1, which fails the check
    // against 85 and leaves the loop below with nothing to do.
    int closedAt = -1;
    for (int f = 20; f < 140 && closedAt < 0; ++f)
        if (!live[static_cast<size_t>(f)].advert) closedAt = f;
    EXPECT_GE(closedAt, 85) << "Escape closed it only once its close control showed";
    // The few frames after 85 leave room for the tap that Escape makes to go down and come up.
    EXPECT_LE(closedAt, 90);
    for (int f = 20; f < closedAt; ++f) {
        SCOPED_TRACE(f);
        const Frame& frame = live[static_cast<size_t>(f)];
        EXPECT_TRUE(frame.advert);
        EXPECT_EQ(frame.stick, Vector2{}) << "mouse, touch, keys and gamepad all stopped at the advert";
        EXPECT_EQ(frame.settingsClicks, 0) << "Escape and Start reached no game control";
        EXPECT_EQ(frame.escapes, 0);
    }
    // Frame 95 lies between the latest allowed close, 90, and the release of W at 100.
    EXPECT_GT(live[95].stick.y, 0.5f) << "the key still held reaches the game again";
    EXPECT_GT(live[95].stick.x, 0.5f) << "and so does the gamepad's stick";
    EXPECT_EQ(live[105].stick, Vector2{});
    EXPECT_GT(live[120].stick.x, 0.3f) << "a new drag walks again";
    // The script sends Start twice, at 31 and 132, and Escape three times, at 30, 85 and 130. A
    // total of one each means that the presses under the advert were dropped and not saved up for
    // later.
    EXPECT_EQ(live.back().settingsClicks, 1) << "Start taps the settings button again";
    EXPECT_EQ(live.back().escapes, 1) << "Escape reaches the game again";

    const std::vector<Frame> replayed = PlayOverAdvert(&recorded, nullptr);
    // Has to be fatal, because the loop below indexes both lists by the length of the live one.
    ASSERT_EQ(replayed.size(), live.size());
    for (size_t f = 0; f < live.size(); ++f) EXPECT_EQ(replayed[f], live[f]) << "frame " << f;
}

// A finger on the layout's rects: the close control closes once it shows, the card and the
// banner strip click, a press that slides off presses nothing; the banner takes only its strip.
TEST(AdvertScreen, FingersPressTheAdvertsControlsWhereTheLayoutPutsThem) {
    const Salon::AdvertLayout layout = Salon::AdvertLayout::For({kW, kH});
    struct Case {
        const char* what;
        Kind kind;
        double closableAfter;
        Vector2 down, up;
        std::vector<std::string> heard;
        bool gameGotIt;
    };
    // A case lasts two steps after its advert is shown, so a closableAfter of 5 keeps the close
    // control away throughout, while 0 has it ready for the press.
    const Case cases[] = {
        {"close before it shows", Kind::Interstitial, 5, layout.Close().Center(), layout.Close().Center(), {}, false},
        {"close once it shows", Kind::Interstitial, 0, layout.Close().Center(), layout.Close().Center(), {"close", "hidden"},
         false},
        {"the Install button", Kind::Rewarded, 5, layout.Install().Center(), layout.Install().Center(), {"click"}, false},
        {"slid off the close control", Kind::Interstitial, 0, layout.Close().Center(), layout.Card().Center(), {}, false},
        {"the dark backdrop", Kind::Interstitial, 0, {5, 5}, {5, 5}, {}, false},
        {"the banner strip", Kind::Banner, 0, layout.Banner().Center(), layout.Banner().Center(), {"click"}, false},
        {"above the banner", Kind::Banner, 0, {kW / 2.f, 300}, {kW / 2.f, 300}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so no advert, finger or count carries over from the one before.
        AdvertRig rig;
        // Events are kept in the order they fire, so the second case also checks that the close
        // press is heard before the advert is hidden.
        std::vector<std::string> heard;
        std::vector<Engine::Subscription> links;
        links.push_back(rig.display->ClosePressed.Subscribe([&](Kind) { heard.push_back("close"); }));
        links.push_back(rig.display->Clicked.Subscribe([&](Kind) { heard.push_back("click"); }));
        links.push_back(rig.display->Hidden.Subscribe([&](Kind) { heard.push_back("hidden"); }));
        bool gameGotIt = false;
        auto* input = rig.rt.GetSystem<Engine::InputSystem>();
        // Stands in for the game: a press that the advert takes must not arrive here, while one
        // above the banner must.
        links.push_back(input->OnFingerDown.Subscribe([&](const Engine::Finger&) { gameGotIt = true; }));
        rig.display->Show({.kind = c.kind, .closableAfter = c.closableAfter});
        // Injected fingers use the engine's screen, with its origin at the bottom left, so layout
        // rects go in without WindowPixel. Down and up fall in separate steps, so the controls see
        // a press before its release.
        input->InjectFingerDown(1, c.down);
        rig.rt.Step();
        input->InjectFingerUp(1, c.up);
        rig.rt.Step();
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(gameGotIt, c.gameGotIt);
    }
}

// A headless run: the simulated viewer closes the advert at the moment its control shows; with
// the autopilot playing, the viewer stands aside and the autopilot's finger taps the control on
// the headless screen (a phone's portrait one), through the same controls the window uses.
TEST(AdvertScreen, HeadlessTheViewerOrTheAutopilotsFingerClosesTheAdvert) {
    struct Case {
        const char* what;
        bool autopilot;
        int presses;  // finger presses on the advert's controls
    };
    for (const Case& c : {Case{"the simulated viewer", false, 0}, Case{"the autopilot", true, 1}}) {
        SCOPED_TRACE(c.what);
        // The process id keeps test processes that run at the same time out of one another's
        // saves; the removal clears what an earlier run with the same id may have left.
        const auto data = std::filesystem::temp_directory_path() / ("salon-advert-" + std::to_string(getpid()));
        std::filesystem::remove_all(data);
        Salon::Options options;
        options.quiet = true;
        options.dataDirectory = data;
        std::string error;
        auto rt = Salon::CreateEngineForRun(Binary().c_str(), options, error);
        ASSERT_TRUE(rt) << error;
        if (c.autopilot) Salon::InstallAutopilot(*rt);
        ASSERT_TRUE(rt->Scenes().LoadSceneNow(0, &error)) << error;
        rt->RunSeconds(3);
        auto* display = rt->GetSystem<Platform::AdvertDisplay>();
        auto* controls = rt->GetSystem<Salon::AdvertControls>();
        ASSERT_TRUE(display && controls);
        int64_t closedAt = -1;
        auto link = display->ClosePressed.Subscribe([&](Kind) { closedAt = rt->GetClock().FrameCount(); });
        display->Show({.kind = Kind::Interstitial, .unitId = "int-unit", .closableAfter = 2});
        // Two seconds at 60 frames each. If the advert is shown at frame 180, the control is due
        // at 300 and a close from 299 to 303 is accepted.
        const int64_t closable = rt->GetClock().FrameCount() + 120;
        // Twice the wait for the control, so an advert that is not closed ends in a failed check
        // below and not in an endless loop.
        for (int f = 0; f < 240 && display->FullScreenAdvert(); ++f) {
            rt->Step();
            auto* stick = rt->FindObjectOfType<Engine::Joystick>();
            // The step may just have closed the advert, after which the stick is free to move, so
            // the advert is looked at again before the stick is judged.
            if (display->FullScreenAdvert() && stick) {
                EXPECT_EQ(stick->Direction(), Vector2{});
            }
        }
        EXPECT_FALSE(display->FullScreenAdvert());
        EXPECT_GE(closedAt, closable - 1);
        EXPECT_LE(closedAt, closable + 3) << "closed as soon as the control showed";
        // Tells the two ways of closing apart: the viewer ends the advert without a press on the
        // controls, the autopilot with exactly one.
        EXPECT_EQ(controls->Presses(), c.presses);
        EXPECT_EQ(rt->GetSystem<Platform::AdvertViewer>()->Enabled(), !c.autopilot);
        rt->Quit();
        // The runtime goes before its data directory does, so nothing it still has to write can
        // bring the directory back.
        rt.reset();
        std::filesystem::remove_all(data);
    }
}

// The window's session on the salon with an advert in it: the drag under the advert walks no one,
// the mouse closes it, and the saved input replayed headless ends in the same place.
TEST(AdvertScreen, AWindowSessionWithAnAdvertClosedReplaysToTheSameState) {
    Salon::Options options;
    options.quiet = true;
    options.dataDirectory = std::filesystem::temp_directory_path() / ("salon-advert-replay-" + std::to_string(getpid()));
    std::filesystem::remove_all(options.dataDirectory);
    // Lies beside the data directory and not inside it, because that directory is wiped between
    // the live run and the replay that reads this file.
    const std::filesystem::path file = options.dataDirectory.string() + "-session.json";
    const Salon::AdvertLayout layout = Salon::AdvertLayout::For({kW, kH});
    constexpr int64_t kShowAt = 200;
    struct End {
        Vector3 player;
        int64_t closedAt = -1;
    };
    // Both runs share this code, so the advert comes at the same frame and the same distances are
    // checked; just the source of the input differs. The checks inside are EXPECT because gtest's
    // ASSERT needs a function that returns void.
    auto play = [&](const std::vector<RecordedInput>* replay) -> End {
        std::string error;
        auto rt = Salon::Desktop::StartSession(Binary().c_str(), options, {kW, kH}, error);
        EXPECT_TRUE(rt) << error;
        if (!rt) return {};
        auto* display = rt->GetSystem<Platform::AdvertDisplay>();
        End end;
        auto link = display->ClosePressed.Subscribe([&](Kind) { end.closedAt = rt->GetClock().FrameCount(); });
        DesktopInput input;
        input.NoteScreen(*rt, {kW, kH});
        size_t cursor = 0;
        Vector3 atStart, atShow, atClose;
        // Starts from the frame count the session already has and not from 0, so `f` and the clock
        // move together and the script's numbers are real frame numbers.
        for (int64_t f = rt->GetClock().FrameCount(); f < 500; ++f) {
            if (rt->GetClock().FrameCount() == kShowAt)
                display->Show({.kind = Kind::Interstitial, .unitId = "int-unit", .closableAfter = 1});
            if (replay) {
                DesktopInput::Replay(*rt, *replay, cursor);
            } else {
                auto feed = [&](Uint32 type, Vector2 p) { input.Handle(MouseEvent(type, p), *rt, {kW, kH}); };
                // A fresh game shows the privacy popup first: the player accepts, then presses the play control.
                // The game stands still behind the popup, so the splash runs its half second after it.
                if (f == 20 || f == 23) {
                    Engine::GameObject* accept = rt->Find(Salon::PrivacyPopupDialog::ACKNOWLEDGE_BUTTON);
                    EXPECT_TRUE(accept);
                    // The button is found by name and pressed at the centre of its current rect,
                    // which is in engine coordinates and is flipped to window pixels.
                    if (accept) feed(f == 20 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                                     WindowPixel(accept->GetComponent<Engine::RectTransform>()->GetWorldRect().Center()));
                }
                // A quarter of the height from the bottom: engine point (640, 180), which is
                // window pixel (640, 540).
                if (f == 70) feed(SDL_MOUSEBUTTONDOWN, WindowPixel({kW / 2.f, kH * 0.25f}));
                if (f == 73) feed(SDL_MOUSEBUTTONUP, WindowPixel({kW / 2.f, kH * 0.25f}));
                if (f == 120) feed(SDL_MOUSEBUTTONDOWN, {640, 500});
                // The pointer goes 60 pixels up and then 3 pixels right a frame until it stops at
                // x = 760 in frame 160. It is held there until 330, so the advert shown at 200
                // interrupts a drag that is still walking the player.
                if (f > 120 && f < 330) feed(SDL_MOUSEMOTION, {640.f + static_cast<float>(std::min<int64_t>(f - 120, 40)) * 3, 440});
                if (f == 330) feed(SDL_MOUSEBUTTONUP, {760, 440});
                // Pressed long after the control shows at about frame 260, and after the old drag
                // is released at 330, so this is a press of its own.
                if (f == 340) feed(SDL_MOUSEBUTTONDOWN, WindowPixel(layout.Close().Center()));
                if (f == 343) feed(SDL_MOUSEBUTTONUP, WindowPixel(layout.Close().Center()));
                if (f == 360) feed(SDL_MOUSEBUTTONDOWN, {640, 500});
                if (f > 360 && f < 450) feed(SDL_MOUSEMOTION, {560, 560});
                if (f == 450) feed(SDL_MOUSEBUTTONUP, {560, 560});
                input.BeforeStep(*rt);
            }
            rt->Step();
            auto* player = Tarvo::Tech::PlayerController::Instance();
            // There is no player until the game scene has loaded. Skipping the rest of the round
            // still advances `f`, in step with the clock.
            if (!player) continue;
            const Vector3 p = player->GetGameObject().GetTransform().Position();
            // The three samples sit between events: 110 is before the drag starts at 120, 205 is
            // five frames into the advert, so the last of the walking is not counted against it,
            // and 335 is between the drag's release and the press on the close control.
            if (rt->GetClock().FrameCount() == 110) atStart = p;
            if (rt->GetClock().FrameCount() == kShowAt + 5) atShow = p;
            if (rt->GetClock().FrameCount() == 335) atClose = p;
            end.player = p;
        }
        EXPECT_GT(Vector3::Distance(atShow, atStart), 0.5f) << "the drag walks the player before the advert";
        EXPECT_LT(Vector3::Distance(atClose, atShow), 0.05f) << "the drag under the advert walked the player";
        EXPECT_GT(Vector3::Distance(end.player, atClose), 0.5f) << "a new drag after the advert walks again";
        // Saved from the live run alone; in a replay `input` handles no events and has nothing to
        // save.
        if (!replay) Salon::Desktop::SaveRecordedInput(input.Recorded(), file, options.seed);
        rt->Quit();
        return end;
    };
    const End live = play(nullptr);
    // The press is at 340 and the release at 343, so the close has to follow within a couple of
    // frames of the release.
    EXPECT_GE(live.closedAt, 340);
    EXPECT_LE(live.closedAt, 345);
    std::filesystem::remove_all(options.dataDirectory);  // the replay starts from the same fresh save
    std::string error;
    auto session = Salon::Desktop::LoadRecordedInput(file, error);
    ASSERT_TRUE(session) << error;
    const End replayed = play(&session->input);
    // The close must fall on the very same frame, while the position is allowed a tiny rounding
    // difference.
    EXPECT_EQ(replayed.closedAt, live.closedAt);
    EXPECT_LT(Vector3::Distance(replayed.player, live.player), 1e-4f);
    std::filesystem::remove(file);
    std::filesystem::remove_all(options.dataDirectory);
}

// Pixels of a picture of the window, origin top-left.
struct Picture {
    // Rows from the top down with no padding between them, width * height values in all.
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    SDL_Color At(Vector2 screen) const {
        const Vector2 p = WindowPixel(screen);
        // Engine point (640, 180) flips to pixel (640, 540), index 540 * 1280 + 640 = 691840. The
        // flip makes y = 0 row 720, one past the last, so `screen` needs a y above 0 and at most
        // kH.
        const uint32_t v = argb[static_cast<size_t>(static_cast<int>(p.y) * width + static_cast<int>(p.x))];
        return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
    }
};

// Allows a difference of up to 11 in each colour channel, for blending and rounding; alpha is not
// compared.
bool Near(SDL_Color a, SDL_Color b) { return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12; }

// The salon mid-advert in a picture: the overlay covers the game (dark backdrop, the card with its
// green "Install" button, the countdown ring), and a click on the close control, once it shows,
// ends the advert and the game shows again. `paint` draws one picture of the running game.
void ScreenshotShowsTheAdvertAndAClickOnItsCloseEndsIt(const std::function<Picture(Engine::Runtime&)>& paint,
                                                       const std::function<void(DesktopInput&, Engine::Runtime&, Vector2)>& click) {
    Salon::Options options;
    options.quiet = true;
    options.autoplay = true;
    options.dataDirectory = std::filesystem::temp_directory_path() / ("salon-advert-shot-" + std::to_string(getpid()));
    std::filesystem::remove_all(options.dataDirectory);
    std::string error;
    auto rt = Salon::Desktop::StartSession(Binary().c_str(), options, {kW, kH}, error);
    ASSERT_TRUE(rt) << error;
    rt->RunSeconds(5);
    // The autopilot has played the first five seconds. Left running, it would tap the close
    // control itself and the clicks below would prove nothing.
    rt->GetSystem<Salon::Autopilot>()->Stop();  // the click below is the player's
    const Salon::AdvertLayout layout = Salon::AdvertLayout::For({kW, kH});
    // Near the button's left end and not at its centre, where the colour of a label could be read
    // in place of the button's own.
    const Vector2 installEdge{layout.Install().x + layout.Install().height * 0.6f, layout.Install().Center().y};
    const Vector2 backdrop{layout.Card().x * 0.5f, kH * 0.5f};
    const SDL_Color green{52, 168, 83, 255};

    const Picture before = paint(*rt);
    auto* display = rt->GetSystem<Platform::AdvertDisplay>();
    display->Show({.kind = Kind::Interstitial, .unitId = "int-unit", .placement = "I_After60sec", .closableAfter = 1});
    rt->RunFrames(20);
    const Picture during = paint(*rt);
    EXPECT_TRUE(Near(during.At(installEdge), green)) << "no Install button";
    const SDL_Color dark = during.At(backdrop);
    EXPECT_LT(dark.r + dark.g + dark.b, 120) << "the game shows through the advert";
    EXPECT_FALSE(Near(during.At(layout.Card().Center()), during.At(backdrop)));
    // Two pixels inside the ring's upper edge. At 20 of 60 frames the ring is about a third full,
    // so a ring that fills from the top is already bright here.
    const SDL_Color ringTop = during.At({layout.Close().Center().x, layout.Close().y + layout.Close().height - 2});
    EXPECT_GT(ringTop.r, 200) << "the countdown ring fills from the top";

    DesktopInput input;
    click(input, *rt, layout.Close().Center());  // before the control shows: nothing
    EXPECT_TRUE(display->FullScreenAdvert());
    // With its steps the first click ends 23 or 24 frames into the advert; 45 more make 68 or 69,
    // past the 60 at which the control shows.
    rt->RunFrames(45);
    click(input, *rt, layout.Close().Center());
    EXPECT_FALSE(display->FullScreenAdvert());
    const Picture after = paint(*rt);
    EXPECT_FALSE(Near(after.At(installEdge), green));
    // Two clicks of a down and an up each. The early click that did nothing is recorded as well,
    // since a replay has to repeat it.
    EXPECT_EQ(input.Recorded().size(), 4u) << "both presses are in the session's input";
    rt->Quit();
    rt.reset();
    std::filesystem::remove_all(options.dataDirectory);
}

// A click as the window delivers it: down, a step, up, a few steps.
void ClickThroughInput(DesktopInput& input, Engine::Runtime& rt, Vector2 screen) {
    input.Handle(MouseEvent(SDL_MOUSEBUTTONDOWN, WindowPixel(screen)), rt, {kW, kH});
    rt.Step();
    input.Handle(MouseEvent(SDL_MOUSEBUTTONUP, WindowPixel(screen)), rt, {kW, kH});
    rt.RunFrames(2);
}

TEST(AdvertScreen, AnOffScreenScreenshotMidAdvertShowsTheOverlayAndAClickOnItsCloseEndsIt) {
    // The same pixel format that Picture::At takes apart, so rows can be copied without
    // conversion.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer) << SDL_GetError();
    {
        Salon::Desktop::FramePainter painter(renderer, surface);
        Salon::Desktop::Overlays overlays;
        ScreenshotShowsTheAdvertAndAClickOnItsCloseEndsIt(
            [&](Engine::Runtime& rt) {
                painter.Paint(rt, Salon::Desktop::FrameSnapshot::Capture(rt), {kW, kH}, &overlays);
                // SDL may batch its drawing; presenting makes sure it has reached the surface
                // before the pixels are copied.
                SDL_RenderPresent(renderer);
                Picture p{std::vector<uint32_t>(static_cast<size_t>(kW * kH)), kW, kH};
                // Copied row by row because a surface's pitch may be larger than the 5120 bytes
                // that 1280 pixels take.
                for (int y = 0; y < kH; ++y)
                    std::memcpy(&p.argb[static_cast<size_t>(y * kW)], static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, kW * 4);
                return p;
            },
            ClickThroughInput);
    }
    // The painter's block has ended by now, so nothing uses the renderer; the renderer goes before
    // the surface it draws into.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// An X server of its own for one test: Xvfb on the display number it picks.
class XvfbServer {
public:
    // Starts the server and waits for its display number. On failure m_Display stays empty, which
    // the test takes as a reason to skip.
    XvfbServer() {
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        m_Pid = fork();
        if (m_Pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            // With -displayfd the server chooses a free display and writes its number and a
            // newline to the pipe once it is ready, so there is no fixed number to clash over and
            // no need to guess how long it takes to start.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", nullptr);
            // Reached just when the exec fails. _exit ends the child without running the exit
            // handlers and destructors it copied from the test process.
            _exit(127);
        }
        // The parent has to drop its copy of the write end: if the server dies, the pipe then
        // reports its end and the read gives 0, where otherwise the poll would sit out its 20
        // seconds.
        close(fds[1]);
        pollfd wait{fds[0], POLLIN, 0};
        // Zeroed, and read one byte short of its size, so the text stays terminated. A reply of
        // "99" and a newline becomes ":99".
        char number[16] = {};
        if (m_Pid > 0 && poll(&wait, 1, 20000) == 1 && read(fds[0], number, sizeof number - 1) > 0)
            m_Display = ":" + std::string(number).substr(0, std::string(number).find('\n'));
        close(fds[0]);
    }
    ~XvfbServer() {
        // Covers both a server that was not started and a failed fork. The check matters, as kill
        // with a pid of -1 would signal every process the user may signal.
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGTERM);
        // Waits for the server to end, so it does not stay behind as a zombie.
        waitpid(m_Pid, nullptr, 0);
    }
    // A copy would stop and wait for the same process twice.
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    const std::string& Display() const { return m_Display; }

private:
    pid_t m_Pid = -1;
    std::string m_Display;
};

// The same in a real window on an X server: the picture is read back from the window's renderer
// and the click goes through SDL's own event queue, as the window's loop takes it.
void PlayInAWindow(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // A loaded machine can keep a fresh server from taking its first client at once: try a while.
    int init = -1;
    // Up to 20 tries with a quarter of a second between them, about 5 seconds. `init` keeps the
    // result of the last try for the check below.
    for (int attempt = 0; attempt < 20 && (init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) != 0; ++attempt) {
        SDL_Quit();
        SDL_Delay(250);
    }
    ASSERT_EQ(init, 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Salon", 0, 0, kW, kH, 0);
    ASSERT_TRUE(window) << SDL_GetError();
    SDL_Renderer* renderer = Salon::Desktop::WindowRenderer::Create(window);
    ASSERT_TRUE(renderer) << SDL_GetError();
    {
        Salon::Desktop::FramePainter painter(renderer);
        Salon::Desktop::Overlays overlays;
        ScreenshotShowsTheAdvertAndAClickOnItsCloseEndsIt(
            [&](Engine::Runtime& rt) {
                painter.Paint(rt, Salon::Desktop::FrameSnapshot::Capture(rt), {kW, kH}, &overlays);
                Picture p{std::vector<uint32_t>(static_cast<size_t>(kW * kH)), kW, kH};
                // Read before presenting, because SDL leaves the back buffer's contents undefined
                // after a present.
                EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, p.argb.data(), kW * 4), 0) << SDL_GetError();
                SDL_RenderPresent(renderer);
                return p;
            },
            [&](DesktopInput& input, Engine::Runtime& rt, Vector2 screen) {
                const Uint32 id = SDL_GetWindowID(window);
                for (Uint32 type : {Uint32{SDL_MOUSEBUTTONDOWN}, Uint32{SDL_MOUSEBUTTONUP}}) {
                    SDL_Event e = MouseEvent(type, WindowPixel(screen));
                    e.button.windowID = id;
                    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                    SDL_PushEvent(&e);
                    SDL_Event got;
                    // The queue may also hold the window's own events, such as exposure or motion.
                    // They are drained but not passed on, so the recorded input stays at four
                    // entries.
                    while (SDL_PollEvent(&got))
                        if (got.type == SDL_MOUSEBUTTONDOWN || got.type == SDL_MOUSEBUTTONUP) input.Handle(got, rt, {kW, kH});
                    // One step for each event, so the press and the release land in different
                    // frames.
                    rt.Step();
                }
                rt.RunFrames(2);
            });
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

TEST(AdvertScreen, UnderXvfbAScreenshotMidAdvertShowsTheOverlayAndAClickOnItsCloseEndsIt) {
    XvfbServer server;
    if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    // The window plays in a child process: the X and D-Bus client libraries keep memory until
    // their process ends, which the leak checker would report at this one's end.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayInAWindow(server.Display());
        // Failures noted in the child are unknown to the parent's gtest, so the exit code carries
        // them over. _exit also skips `server`'s destructor here, which would stop the X server
        // that belongs to the parent.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so a crash in the window's part counts as a
    // failure too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the window's part failed (its messages are above)";
}

}  // namespace
