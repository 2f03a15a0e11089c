/*
 * Turns SDL mouse, touch, key and gamepad events into the engine's input and records what it
 * injects, so that a session can be replayed. Handle injects presses and key strokes as they
 * arrive but only stores the state of held keys and the pad's stick. BeforeStep, called ahead of
 * each step, turns that state into one joystick direction and lifts the fingers of scripted taps.
 * Replay feeds recorded entries back by frame number, and both sides count an entry as belonging
 * to the step after the current frame.
 */
#include "app/desktop/DesktopInput.h"

#include "app/AdvertControls.h"
#include "app/PrivacyPopupDialog.h"
#include "platform/ApplicationPause.h"
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Salon::Desktop {

using Engine::Vector2;

namespace {

// Finger numbers are kept apart so that pointers cannot be mistaken for one another: the mouse has
// 0, touches go up to 64, and scripted taps use 90 and 92.
constexpr int kMouseFinger = 0;
constexpr int kTouchFingerBase = 1;
constexpr int kScriptedFinger = 90;
// A worn gamepad stick rests up to this far from its centre.
constexpr float kPadDeadZone = 0.2f;
// Keys start at a gentle tilt and reach full speed soon after: a tap nudges the player about
// 0.4 m, so a pad's centre can be reached with taps, and a held key barely slows a long walk.
constexpr float kKeyStartTilt = 0.3f;
constexpr double kKeyRampSeconds = 0.3;

// Scales a window position to the UI's screen size and flips y, since SDL counts down from the top
// and the engine up from the bottom. In a 1280x720 window over a 2560x1440 screen, (320, 180)
// becomes (640, 1080). A window size of zero, which would divide by zero, scales by 1.
Vector2 ToScreen(Vector2 windowPixel, Vector2 windowSize, Engine::Runtime& runtime) {
    const Vector2 screen = Engine::UISystem::ScreenSizeOf(runtime);
    const float sx = windowSize.x > 0 ? screen.x / windowSize.x : 1, sy = windowSize.y > 0 ? screen.y / windowSize.y : 1;
    return {windowPixel.x * sx, screen.y - windowPixel.y * sy};
}

Engine::Joystick* FindStick(Engine::Runtime& runtime) { return runtime.FindObjectOfType<Engine::Joystick>(); }

bool AdvertCovers(const Engine::Runtime& runtime) {
    const auto* adverts = runtime.GetSystem<AdvertControls>();
    return adverts && adverts->Covers();
}

// A full-screen advert or the privacy dialog lies over the whole game.
bool GameCovered(const Engine::Runtime& runtime) {
    const auto* dialog = runtime.GetSystem<PrivacyPopupDialog>();
    return AdvertCovers(runtime) || (dialog && dialog->Covers());
}

}  // namespace

// The meaning of the fields depends on the kind: for a key, finger holds the key code and value is
// empty. Input arriving while the frame count is 41 is stored under frame 42.
void DesktopInput::Record(Engine::Runtime& runtime, RecordedInput::Kind kind, int finger, Vector2 value) {
    // Injected input is used by the next step: record it under that frame.
    m_Recorded.push_back({runtime.GetClock().FrameCount() + 1, kind, finger, value});
}

// The position is recorded after conversion to screen coordinates, so a replay does not need to
// know the window's size. Without an input system nothing is injected, and nothing is recorded
// either.
void DesktopInput::PointerDown(Engine::Runtime& runtime, int finger, Vector2 windowPixel, Vector2 windowSize) {
    auto* input = runtime.GetSystem<Engine::InputSystem>();
    if (!input) return;
    const Vector2 p = ToScreen(windowPixel, windowSize, runtime);
    input->InjectFingerDown(finger, p);
    Record(runtime, RecordedInput::Kind::Down, finger, p);
}

void DesktopInput::PointerMove(Engine::Runtime& runtime, int finger, Vector2 windowPixel, Vector2 windowSize) {
    auto* input = runtime.GetSystem<Engine::InputSystem>();
    if (!input) return;
    const Vector2 p = ToScreen(windowPixel, windowSize, runtime);
    input->InjectFingerMove(finger, p);
    Record(runtime, RecordedInput::Kind::Move, finger, p);
}

void DesktopInput::PointerUp(Engine::Runtime& runtime, int finger, Vector2 windowPixel, Vector2 windowSize) {
    auto* input = runtime.GetSystem<Engine::InputSystem>();
    if (!input) return;
    const Vector2 p = ToScreen(windowPixel, windowSize, runtime);
    input->InjectFingerUp(finger, p);
    Record(runtime, RecordedInput::Kind::Up, finger, p);
}

// Returns true when the event was taken and false when it was passed over. Positions are expected
// in the units of windowSize.
bool DesktopInput::Handle(const SDL_Event& e, Engine::Runtime& runtime, Vector2 windowSize) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes from touches are dropped here, as the finger events
            // already cover them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            m_MouseDown = true;
            PointerDown(runtime, kMouseFinger, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, windowSize);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            // With the button held a motion is a drag of the mouse finger. Otherwise it only moves
            // the hover, which is not recorded, and under an advert or dialog the hover is cleared
            // so that nothing beneath lights up.
            if (m_MouseDown)
                PointerMove(runtime, kMouseFinger, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, windowSize);
            else if (auto* input = runtime.GetSystem<Engine::InputSystem>())
                input->InjectHover(GameCovered(runtime) ? std::nullopt
                                                         : std::optional(ToScreen({static_cast<float>(e.motion.x),
                                                                                   static_cast<float>(e.motion.y)},
                                                                                  windowSize, runtime)));
            return true;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so the engine gets no finger-up
            // without its finger-down.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_MouseDown) return false;
            m_MouseDown = false;
            PointerUp(runtime, kMouseFinger, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, windowSize);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL's finger ids can be large, so they are folded into a small range that stays
            // below the scripted fingers.
            const int id = kTouchFingerBase + static_cast<int>(e.tfinger.fingerId % 64);
            // SDL gives touches as fractions of the window, so 0.25 across a 1280 wide window
            // becomes 320. After that they share the mouse's path.
            const Vector2 p{e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
            if (e.type == SDL_FINGERDOWN) PointerDown(runtime, id, p, windowSize);
            else if (e.type == SDL_FINGERMOTION) PointerMove(runtime, id, p, windowSize);
            else PointerUp(runtime, id, p, windowSize);
            return true;
        }
        case SDL_KEYDOWN:
            // The held state is updated before the repeat check. The bound protects the bit set
            // from scancodes outside its range.
            if (e.key.keysym.scancode < SDL_NUM_SCANCODES) m_Keys.set(e.key.keysym.scancode);
            // Auto-repeat keeps a key held but must not send its key stroke again.
            if (e.key.repeat) return true;
            // Escape closes an advert first; only when no advert covers the game does it reach the
            // game as a key.
            if (e.key.keysym.sym == SDLK_ESCAPE && !TapAdvertClose(runtime))
                KeyDown(runtime, static_cast<int>(Engine::InputSystem::Key::Escape));
            if ((e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_BACKQUOTE) && !AdvertCovers(runtime))
                KeyDown(runtime, static_cast<int>(Engine::InputSystem::Key::F1));
            return true;
        case SDL_KEYUP:
            if (e.key.keysym.scancode < SDL_NUM_SCANCODES) m_Keys.reset(e.key.keysym.scancode);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // The first pad to appear is used, and others are ignored while it is open. Here which
            // is a device index, whereas in the removal event it is an instance id, hence the
            // lookup there.
            if (!m_Pad) m_Pad = SDL_GameControllerOpen(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (m_Pad && SDL_GameControllerFromInstanceID(e.cdevice.which) == m_Pad) {
                SDL_GameControllerClose(m_Pad);
                m_Pad = nullptr;
                // Without this an unplugged pad would leave its last tilt behind and the player
                // would keep walking.
                m_PadStick = {};
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) m_PadStick.x = static_cast<float>(e.caxis.value) / 32767.f;
            // SDL's vertical axis grows downwards, so it is negated to make up positive.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) m_PadStick.y = -static_cast<float>(e.caxis.value) / 32767.f;
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START || e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                if (TapAdvertClose(runtime)) return true;
                // Start opens the settings as the on-screen button does; B is the back control.
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) TapButtonNamed(runtime, "setting");
                else KeyDown(runtime, static_cast<int>(Engine::InputSystem::Key::Escape));
            }
            return true;
        default: return false;
    }
}

Vector2 DesktopInput::KeyDirection() const {
    // From the key and axis events seen, so that what the stick reads is what was recorded.
    Vector2 d;
    // Opposite keys cancel out, and a letter held together with its arrow still counts once.
    if (m_Keys[SDL_SCANCODE_W] || m_Keys[SDL_SCANCODE_UP]) d.y += 1;
    if (m_Keys[SDL_SCANCODE_S] || m_Keys[SDL_SCANCODE_DOWN]) d.y -= 1;
    if (m_Keys[SDL_SCANCODE_D] || m_Keys[SDL_SCANCODE_RIGHT]) d.x += 1;
    if (m_Keys[SDL_SCANCODE_A] || m_Keys[SDL_SCANCODE_LEFT]) d.x -= 1;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A diagonal has length 1.41, so it is scaled to about (0.71, 0.71); otherwise walking
    // diagonally would be faster.
    return len > 1 ? Vector2{d.x / len, d.y / len} : d;
}

// Maps the pad's travel beyond its rest zone onto the range above the on-screen stick's dead zone.
// With a stick dead zone of 0.1, a pad tilt of 0.6 gives a travel of 0.5 and a result of 0.55.
Vector2 DesktopInput::PadDirection(float stickDeadZone) const {
    const Vector2 pad = m_PadStick;
    const float len = std::sqrt(pad.x * pad.x + pad.y * pad.y);
    // This also keeps a centred pad, with length 0, from reaching the division below.
    if (len <= kPadDeadZone) return {};
    // Just past the pad's rest the player creeps at the on-screen stick's slowest; the rim walks at full speed.
    const float travel = std::min(1.f, (len - kPadDeadZone) / (1 - kPadDeadZone));
    const float tilt = stickDeadZone + (1 - stickDeadZone) * travel;
    return {pad.x / len * tilt, pad.y / len * tilt};
}

// Adds the ramped key direction and the pad's, limited to length 1. It changes the ramp's start
// time, so it is not a plain query.
Vector2 DesktopInput::StickDirection(Engine::Runtime& runtime) {
    const Vector2 keys = KeyDirection();
    const double now = runtime.GetClock().UnscaledTime();
    float keyTilt = 0;
    if (keys.x != 0 || keys.y != 0) {
        // A negative time means no direction key is held. The ramp runs on game time: after 0.15 s
        // the tilt is 0.3 + 0.7 * 0.5 = 0.65, and from 0.3 s on it is 1. Changing direction
        // without letting go does not restart it.
        if (m_KeysHeldSince < 0) m_KeysHeldSince = now;
        const auto held = static_cast<float>((now - m_KeysHeldSince) / kKeyRampSeconds);
        keyTilt = std::min(1.f, kKeyStartTilt + (1 - kKeyStartTilt) * held);
    } else {
        m_KeysHeldSince = -1;
    }
    const Engine::Joystick* stick = FindStick(runtime);
    // The dead zone is read from the scene's joystick, with 0 when there is none.
    const Vector2 pad = PadDirection(stick ? stick->m_DeadZone : 0.f);
    const Vector2 d{keys.x * keyTilt + pad.x, keys.y * keyTilt + pad.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 1 ? Vector2{d.x / len, d.y / len} : d;
}

void DesktopInput::BeforeStep(Engine::Runtime& runtime) {
    // Under a full-screen advert or the privacy dialog the game's stick reads nothing, whatever is held.
    const Vector2 held = StickDirection(runtime);
    const Vector2 stick = GameCovered(runtime) ? Vector2{} : held;
    // Only changes are passed on and recorded, as the joystick is expected to keep its direction
    // between them. A steady walk thus takes one entry rather than one per step.
    if (stick.x != m_LastStick.x || stick.y != m_LastStick.y) {
        if (auto* joystick = FindStick(runtime)) joystick->SetExternalDirection(stick);
        Record(runtime, RecordedInput::Kind::Stick, 0, stick);
        m_LastStick = stick;
    }
    const int64_t next = runtime.GetClock().FrameCount() + 1;
    // The index moves on only when nothing is erased, because erasing shifts the next tap into the
    // current place.
    for (size_t i = 0; i < m_Scripted.size();) {
        // Due or overdue taps are lifted before the coming step, at the position where they were
        // pressed.
        if (m_Scripted[i].releaseFrame <= next) {
            if (auto* input = runtime.GetSystem<Engine::InputSystem>()) input->InjectFingerUp(m_Scripted[i].finger, m_Scripted[i].position);
            Record(runtime, RecordedInput::Kind::Up, m_Scripted[i].finger, m_Scripted[i].position);
            m_Scripted.erase(m_Scripted.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Presses now and leaves the release to BeforeStep. With frames = 3 at frame count 100, the press
// belongs to frame 101 and the release to frame 103, so the finger is down for two steps. The
// point is already in screen coordinates.
void DesktopInput::ScriptTap(Engine::Runtime& runtime, int finger, Vector2 point, int64_t frames) {
    auto* input = runtime.GetSystem<Engine::InputSystem>();
    if (!input) return;
    input->InjectFingerDown(finger, point);
    Record(runtime, RecordedInput::Kind::Down, finger, point);
    m_Scripted.push_back({finger, point, runtime.GetClock().FrameCount() + frames});
}

// Returns true whenever an advert covers the game, even if there was nothing to tap yet, so that
// callers do not pass the key on to the game beneath.
bool DesktopInput::TapAdvertClose(Engine::Runtime& runtime) {
    const auto* adverts = runtime.GetSystem<AdvertControls>();
    if (!adverts || !adverts->Covers()) return false;
    // The same finger a person would put on the control; nothing while it has not shown yet.
    if (adverts->CloseShown()) ScriptTap(runtime, kScriptedFinger + 2, adverts->Layout().Close().Center(), 3);
    return true;
}

// Taps the first interactable button whose name contains the fragment, ignoring the name's case.
// The fragment itself must be lower case, as only the name is converted. Without a match nothing
// happens.
void DesktopInput::TapButtonNamed(Engine::Runtime& runtime, const char* nameFragment) {
    auto* input = runtime.GetSystem<Engine::InputSystem>();
    if (!input) return;
    for (Engine::Button* button : runtime.FindObjectsOfType<Engine::Button>()) {
        std::string name = button->GetGameObject().Name();
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which plain char can hold.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name.find(nameFragment) == std::string::npos || !button->IsInteractable()) continue;
        const auto* rect = button->GetGameObject().GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        ScriptTap(runtime, kScriptedFinger, rect->GetWorldRect().Center(), 3);
        return;
    }
}

void DesktopInput::KeyDown(Engine::Runtime& runtime, int key) {
    if (auto* input = runtime.GetSystem<Engine::InputSystem>()) input->InjectKeyDown(static_cast<Engine::InputSystem::Key>(key));
    Record(runtime, RecordedInput::Kind::Key, key, {});
}

// Call before each step with the same cursor, which remembers how far the replay has come. Entries
// must be in frame order, since the loop stops at the first one that lies ahead. Entries from
// earlier frames are applied at once rather than dropped.
void DesktopInput::Replay(Engine::Runtime& runtime, const std::vector<RecordedInput>& input, size_t& cursor) {
    auto* fingers = runtime.GetSystem<Engine::InputSystem>();
    const int64_t next = runtime.GetClock().FrameCount() + 1;
    for (; cursor < input.size() && input[cursor].frame <= next; ++cursor) {
        const RecordedInput& r = input[cursor];
        switch (r.kind) {
            case RecordedInput::Kind::Down: if (fingers) fingers->InjectFingerDown(r.finger, r.value); break;
            case RecordedInput::Kind::Move: if (fingers) fingers->InjectFingerMove(r.finger, r.value); break;
            case RecordedInput::Kind::Up: if (fingers) fingers->InjectFingerUp(r.finger, r.value); break;
            case RecordedInput::Kind::Stick:
                if (auto* stick = FindStick(runtime)) stick->SetExternalDirection(r.value);
                break;
            case RecordedInput::Kind::Screen:
                // Recorded positions are in screen coordinates, so the size has to change at the
                // same point as it did in the recording for later presses to land on the same
                // controls.
                if (auto* ui = runtime.GetSystem<Engine::UISystem>()) ui->SetScreenSize(r.value);
                break;
            // Focus and pause carry their flag in value.x, where anything but 0 means true.
            case RecordedInput::Kind::Focus: runtime.SetApplicationFocus(r.value.x != 0); break;
            case RecordedInput::Kind::Pause:
                Platform::ApplicationPause::Of(runtime).Set(runtime, Platform::ApplicationPause::Reason::Background, r.value.x != 0);
                break;
            case RecordedInput::Kind::Key:
                if (fingers) fingers->InjectKeyDown(static_cast<Engine::InputSystem::Key>(r.finger));
                break;
        }
    }
}

}  // namespace Salon::Desktop
