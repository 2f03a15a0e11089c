#pragma once
#include "engine/base/Vector3.h"
#include "engine/core/Component.h"

namespace Tarvo::Tech {

// How the player's input becomes motion; the player decides when it may move.
class MovementHandler : public Engine::Component {
public:
    // True while a finger touches the screen.
    bool m_CanMove = false;

    bool CanMove() const { return m_CanMove; }
    void SetCanMove(bool canMove) { m_CanMove = canMove; }

    virtual Engine::Vector3 MovementDirection() = 0;
    virtual float MovementSpeed() = 0;
    virtual void Move() = 0;
    // Input that steers without a finger on the screen (keyboard, gamepad, autopilot).
    virtual bool HasExternalInput() const { return false; }
};

}  // namespace Tarvo::Tech
