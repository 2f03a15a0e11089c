/*
 * Turns the stick's tilt into a direction on the ground, rotates the body toward it at a limited
 * rate and walks along the way the body faces, not along the stick. Both Update and Move read the
 * stick, so Move does not depend on which ran first. The step goes through the navigation agent
 * when that is active, otherwise straight to the transform.
 */
#include "salon/JoystickBasedMovementHandler.h"

#include "engine/base/Quaternion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Joystick.h"
#include "salon/GameManager.h"
#include "salon/RotateToward.h"

namespace Tarvo::Tech {

void JoystickBasedMovementHandler::Start() {
    if (!m_Agent) m_Agent = Engine::RefTo(GetGameObject().GetComponent<Engine::NavMeshAgent>());
    // A scene with one on-screen stick need not wire it to the player.
    if (!m_JoyStick) m_JoyStick = Engine::RefTo(GetRuntime().FindObjectOfType<Engine::Joystick>());
    // The handler alone turns the character.
    if (Engine::NavMeshAgent* agent = m_Agent.Get()) agent->SetUpdateRotation(false);
}

void JoystickBasedMovementHandler::Update() { ReadJoystick(); }

void JoystickBasedMovementHandler::ReadJoystick() {
    const Engine::Joystick* stick = m_JoyStick.Get();
    const Engine::Vector2 tilt = stick ? stick->Direction() : Engine::Vector2{};
    // Stick up becomes world forward (z); y stays 0 so the body never pitches.
    m_MovementDirection = {tilt.x, 0, tilt.y};
}

bool JoystickBasedMovementHandler::HasExternalInput() const {
    const Engine::Joystick* stick = m_JoyStick.Get();
    return stick && !stick->IsHeld() && stick->Direction().SqrMagnitude() > 0;
}

void JoystickBasedMovementHandler::Move() {
    if (!CanMove()) return;
    ReadJoystick();  // the frame's stick, whichever update ran first
    const float dt = GetRuntime().GetClock().DeltaTime();
    Engine::Transform& body = GetTransform();
    const bool steering = m_MovementDirection.SqrMagnitude() > 0;
    if (steering) {
        // Only done while steering, since a zero vector gives no direction to look in. At 200
        // degrees per second, a 0.02 s frame turns at most 4 degrees.
        body.SetRotation(RotateToward(body.Rotation(), Engine::Quaternion::LookRotation(m_MovementDirection),
                                      m_RotationSpeed * dt));
        // The first steering input also starts play when the game is still idle.
        if (GameManager* game = GameManager::Instance(); game && game->State() == GameManager::GameState::IDLE)
            game->PlayButton();
    }
    // Here tilt affects only the heading: speed is full even with the stick centred, as long as
    // CanMove holds. Without the flag, half tilt at speed 10 walks 5 units per second.
    if (m_IgnoreSwipeMagnitude) {
        Walk(body.Forward() * (m_MoveSpeed * dt));
        return;
    }
    if (!steering) return;
    Walk(body.Forward() * (MovementSpeed() * m_MoveSpeed * dt));
}

void JoystickBasedMovementHandler::Walk(Engine::Vector3 offset) {
    if (Engine::NavMeshAgent* agent = m_Agent.Get(); agent && agent->IsActiveAndEnabled()) {
        agent->Move(offset);
        return;
    }
    GetTransform().Translate(offset);
}

}  // namespace Tarvo::Tech
