#pragma once
#include <optional>

#include "engine/base/Vector2.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class GameObject;
class Joystick;
class Runtime;
}  // namespace Engine

namespace Salon {

// The screen pixel a person would touch to press a button: the centre of its rect, when the
// button is shown, takes presses and no advert lies over it.
std::optional<Engine::Vector2> ButtonScreenCentre(const Engine::Button& button);

// The hands of the autopilot: the on-screen stick's outside direction and finger taps, fed to
// the engine's input the way the front-end feeds a person's touches. Call Apply once a frame,
// before the input phase.
class AutopilotInput {
public:
    static constexpr int kTapFinger = 7;  // clear of the front-end's mouse (0) and touch ids

    // The stick the player walks with: the first active one in the scene, looked up again when lost.
    Engine::Joystick* FindJoystick(Engine::Runtime& runtime);
    // The stick the walker reads, when it says which.
    void SetJoystick(Engine::Joystick* stick);
    void SetDirection(Engine::Vector2 direction) { m_Direction = direction; }
    Engine::Vector2 Direction() const { return m_Direction; }

    // Presses and releases a finger on the button's centre over the next two frames; false when
    // the button is hidden, off-screen or not interactable.
    bool Tap(const Engine::Button& button);
    bool TapAt(Engine::Vector2 screenPoint);
    bool Tapping() const { return m_TapPhase != TapPhase::None; }

    void Apply(Engine::Runtime& runtime);
    // Only the tap, leaving the stick alone.
    void ApplyTap(Engine::Runtime& runtime);
    // Lets go of the stick (the direction reads zero from the next frame).
    void Release();

private:
    enum class TapPhase { None, Down, Up };

    Engine::Ref<Engine::Joystick> m_Joystick;
    Engine::Vector2 m_Direction;
    TapPhase m_TapPhase = TapPhase::None;
    Engine::Vector2 m_TapPoint;
    int m_LookupCooldown = 0;  // frames until the next scene search for a stick
};

}  // namespace Salon
