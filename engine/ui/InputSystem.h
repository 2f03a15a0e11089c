#pragma once
#include <functional>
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
    // One injected finger event, as a layer above the game sees it.
    struct FingerEvent {
        enum class Kind { Down, Move, Up };
        Kind kind = Kind::Down;
        int id = 0;
        Vector2 position;
    };

    void InjectFingerDown(int id, Vector2 screenPosition) { Inject({FingerEvent::Kind::Down, id, screenPosition}); }
    void InjectFingerMove(int id, Vector2 screenPosition) { Inject({FingerEvent::Kind::Move, id, screenPosition}); }
    void InjectFingerUp(int id, Vector2 screenPosition) { Inject({FingerEvent::Kind::Up, id, screenPosition}); }
    // Every finger event, whoever injects it (the front-end, the autopilot, a replay), passes a
    // layer drawn above the game (an advert, a system dialog) first: a handler that sets `taken`
    // keeps the event from the game.
    Event<const FingerEvent&, bool&> OnInjected;
    // Ends every finger the game holds, without a click, and drops what is queued: something now
    // covers the screen. The fingers end in the next input phase.
    void CancelFingers();
    // A mouse pointer over the screen with no button down; none when it leaves.
    void InjectHover(std::optional<Vector2> screenPosition) { m_Hover = screenPosition; }

    // This frame's fingers, in the order they went down; ended ones stay for the frame they end in.
    const std::vector<Finger>& Fingers() const { return m_Fingers; }
    const Finger* FindFinger(int id) const;
    std::optional<Vector2> Hover() const { return m_Hover; }

    // The few keys a game hears on any platform: Escape is a phone's back control, F1 a
    // developer's shortcut. Queued like fingers and heard in the next input phase, after them.
    enum class Key { Escape, F1 };
    void InjectKeyDown(Key key) { m_Keys.push_back(key); }
    // A layer above the game (a system dialog) hears each key first and may keep it from the
    // game by setting `taken`; heard where OnKeyDown would be.
    Event<Key, bool&> OnKeyInjected;
    Event<Key> OnKeyDown;
    // Calls `handler` on every Escape the runtime's input hears (none without an input system):
    // the one line each popup needs to close on the back control.
    static Subscription OnEscape(Runtime& runtime, std::function<void()> handler);

    // Down for a finger that began, Set every frame for every finger still down, Up when it ends.
    Event<const Finger&> OnFingerDown;
    Event<const Finger&> OnFingerSet;
    Event<const Finger&> OnFingerUp;

    void OnInput(Runtime& runtime) override;

private:
    struct Injected {
        FingerEvent event;
        bool cancel = false;  // an Up that ends the finger without a click
    };
    void Inject(const FingerEvent& event);
    // Applies one event; false when it has to wait for the next frame.
    bool Apply(const Injected& injected, double now);
    Finger* Find(int id);

    std::vector<Injected> m_Queue;
    std::vector<Finger> m_Fingers;
    std::vector<Vector2> m_FramePositions;  // where each finger was when the frame began
    std::optional<Vector2> m_Hover;
    std::vector<Key> m_Keys;
};

}  // namespace Engine
