#pragma once
#include "engine/base/Vector3.h"
#include "engine/core/Ref.h"
#include "salon/MovementHandler.h"

namespace Engine {
class Joystick;
class NavMeshAgent;
}  // namespace Engine

namespace Tarvo::Tech {

// Turns the character toward the on-screen stick and walks its navigation agent forward.
class JoystickBasedMovementHandler : public MovementHandler {
public:
    float m_MoveSpeed = 10;       // units per second
    float m_RotationSpeed = 200;  // degrees per second
    Engine::Ref<Engine::Joystick> m_JoyStick;
    Engine::Ref<Engine::NavMeshAgent> m_Agent;
    bool m_IgnoreSwipeMagnitude = true;
    Engine::Vector3 m_MovementDirection;

    void Start() override;
    void Update() override;

    Engine::Vector3 MovementDirection() override { return m_MovementDirection; }
    float MovementSpeed() override { return m_MovementDirection.Magnitude(); }
    void Move() override;
    // The stick's outside direction, set while no finger holds it.
    bool HasExternalInput() const override;

private:
    void ReadJoystick();
    void Walk(Engine::Vector3 offset);
};

}  // namespace Tarvo::Tech
