#pragma once
#include <optional>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/core/Event.h"
#include "engine/core/System.h"
#include "engine/ui/Finger.h"

namespace Engine {

// Fingers fed from outside (the front-end, the autopilot, tests), turned into per-frame finger
// states in the input phase and routed to the UI before the frame updates read them.
// The injection calls are for the main thread, between frames.
class InputSystem : public System {
public:
    void InjectFingerDown(int id, Vector2 screenPosition);
    void InjectFingerMove(int id, Vector2 screenPosition);
    void InjectFingerUp(int id, Vector2 screenPosition);
    // A mouse pointer over the screen with no button down; none when it leaves.
    void InjectHover(std::optional<Vector2> screenPosition) { m_Hover = screenPosition; }

    // This frame's fingers, in the order they went down; ended ones stay for the frame they end in.
    const std::vector<Finger>& Fingers() const { return m_Fingers; }
    const Finger* FindFinger(int id) const;
    std::optional<Vector2> Hover() const { return m_Hover; }

    // Down for a finger that began, Set every frame for every finger still down, Up when it ends.
    Event<const Finger&> OnFingerDown;
    Event<const Finger&> OnFingerSet;
    Event<const Finger&> OnFingerUp;

    void OnInput(Runtime& runtime) override;

private:
    enum class Kind { Down, Move, Up };
    struct Injected {
        Kind kind;
        int id;
        Vector2 position;
    };
    // Applies one event; false when it has to wait for the next frame.
    bool Apply(const Injected& event, double now);
    Finger* Find(int id);

    std::vector<Injected> m_Queue;
    std::vector<Finger> m_Fingers;
    std::vector<Vector2> m_FramePositions;  // where each finger was when the frame began
    std::optional<Vector2> m_Hover;
};

}  // namespace Engine
