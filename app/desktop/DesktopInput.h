#pragma once
#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Vector2.h"

namespace Engine {
class Runtime;
}

namespace Salon::Desktop {

// One input action fed to the engine before a given step, kept so a session can be replayed.
struct RecordedInput {
    // Screen: the drawing size changed (value = size); Focus: the window gained (1) or lost (0) focus;
    // Pause: the window was minimised (1) or restored (0); Key: a key the game hears went down
    // (finger = the engine's InputSystem::Key).
    enum class Kind : int { Down, Move, Up, Stick, Screen, Focus, Pause, Key };
    int64_t frame = 0;
    Kind kind = Kind::Down;
    int finger = 0;
    Engine::Vector2 value;  // screen pixels (y up), or the stick direction
};

// Turns window events into what a phone would give the engine: the mouse and touches become
// fingers, WASD, arrows and a gamepad's left stick tilt the on-screen stick (how far sets the
// player's speed, as a finger's drag does; keys tilt it fully after a moment). Shortcuts play
// taps on the game's own controls, so nothing bypasses the game's input handling; Escape (a
// phone's back control) and F1 reach the game as its keys. While a full-screen advert shows,
// the stick reads zero and the keys reach no game control; Escape or the gamepad's B or Start
// tap the advert's close control once it shows.
class DesktopInput {
public:
    // Returns false for events it does not use.
    bool Handle(const SDL_Event& event, Engine::Runtime& runtime, Engine::Vector2 windowSize);
    // Called right before each step: held keys, gamepad, scripted presses.
    void BeforeStep(Engine::Runtime& runtime);

    // Fingers in window pixels with the origin top-left, as SDL reports them.
    void PointerDown(Engine::Runtime& runtime, int finger, Engine::Vector2 windowPixel, Engine::Vector2 windowSize);
    void PointerMove(Engine::Runtime& runtime, int finger, Engine::Vector2 windowPixel, Engine::Vector2 windowSize);
    void PointerUp(Engine::Runtime& runtime, int finger, Engine::Vector2 windowPixel, Engine::Vector2 windowSize);

    const std::vector<RecordedInput>& Recorded() const { return m_Recorded; }
    // What else a replay must repeat: the drawing size, the window's focus and its trips to the background.
    void NoteScreen(Engine::Runtime& runtime, Engine::Vector2 size) { Record(runtime, RecordedInput::Kind::Screen, 0, size); }
    void NoteFocus(Engine::Runtime& runtime, bool focused) {
        if (!focused) m_Keys.reset();  // keys let go while away are not seen
        Record(runtime, RecordedInput::Kind::Focus, 0, {focused ? 1.f : 0.f, 0.f});
    }
    void NotePause(Engine::Runtime& runtime, bool paused) {
        Record(runtime, RecordedInput::Kind::Pause, 0, {paused ? 1.f : 0.f, 0.f});
    }
    // Feeds recorded input of `frame` again (a headless replay of a window session).
    static void Replay(Engine::Runtime& runtime, const std::vector<RecordedInput>& input, size_t& cursor);

private:
    void TapButtonNamed(Engine::Runtime& runtime, const char* nameFragment);
    // The advert's close control, when a full-screen advert shows it; true when an advert covers the game.
    bool TapAdvertClose(Engine::Runtime& runtime);
    void ScriptTap(Engine::Runtime& runtime, int finger, Engine::Vector2 point, int64_t frames);
    void KeyDown(Engine::Runtime& runtime, int key);
    void Record(Engine::Runtime& runtime, RecordedInput::Kind kind, int finger, Engine::Vector2 value);
    // The keys' direction at full tilt (diagonals no longer than straight moves).
    Engine::Vector2 KeyDirection() const;
    // The gamepad's left stick past its dead zone, from the on-screen stick's slowest to full tilt.
    Engine::Vector2 PadDirection(float stickDeadZone) const;
    // What the on-screen stick is tilted to this step: the keys' ramped tilt plus the gamepad.
    Engine::Vector2 StickDirection(Engine::Runtime& runtime);

    struct Scripted {
        int finger;
        Engine::Vector2 position;
        int64_t releaseFrame;
    };
    std::vector<Scripted> m_Scripted;
    SDL_GameController* m_Pad = nullptr;
    Engine::Vector2 m_PadStick;  // the left stick, -1..1, y up
    std::bitset<SDL_NUM_SCANCODES> m_Keys;
    double m_KeysHeldSince = -1;  // unscaled time a walking key went down, or -1 while none is held
    bool m_MouseDown = false;
    Engine::Vector2 m_LastStick;
    std::vector<RecordedInput> m_Recorded;
};

}  // namespace Salon::Desktop
