/*
 * Turns queued finger events into one set of finger states per frame. Inject offers an event to
 * OnInjected and queues it unless it is taken. OnInput drops the fingers that ended last frame,
 * runs the queue through Apply, works out the deltas, hands the fingers to the UI and then raises
 * the finger and key events. m_Fingers and m_FramePositions run in parallel, so an insertion or
 * removal must touch both.
 */
#include "engine/ui/InputSystem.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UISystem.h"

namespace Engine {

void InputSystem::Inject(const FingerEvent& event) {
    bool taken = false;
    OnInjected.Invoke(event, taken);
    if (!taken) m_Queue.push_back({event});
}

Subscription InputSystem::OnEscape(Runtime& runtime, std::function<void()> handler) {
    auto* input = runtime.GetSystem<InputSystem>();
    if (!input) return {};
    return input->OnKeyDown.Subscribe([handler = std::move(handler)](Key key) {
        if (key == Key::Escape) handler();
    });
}

// The Ups go straight into the queue, so OnInjected handlers neither hear nor take them. Clearing
// first keeps older events from running ahead of them.
void InputSystem::CancelFingers() {
    m_Queue.clear();
    for (const Finger& finger : m_Fingers)
        if (finger.IsDown()) m_Queue.push_back({{FingerEvent::Kind::Up, finger.id, finger.position}, true});
}

const Finger* InputSystem::FindFinger(int id) const {
    auto it = std::find_if(m_Fingers.begin(), m_Fingers.end(), [id](const Finger& f) { return f.id == id; });
    return it == m_Fingers.end() ? nullptr : &*it;
}

Finger* InputSystem::Find(int id) { return const_cast<Finger*>(FindFinger(id)); }

// True means the event is used up, even without effect, as with a Move for an unknown id.
bool InputSystem::Apply(const Injected& injected, double now) {
    const FingerEvent& e = injected.event;
    Finger* finger = Find(e.id);
    switch (e.kind) {
        case FingerEvent::Kind::Down: {
            if (finger && finger->phase == FingerPhase::Ended) return false;  // the id comes back next frame
            if (finger) {
                Log::Warning("InputSystem: finger {} went down twice; taken as a move", e.id);
                // startPosition and downTime stay those of the first press.
                finger->position = e.position;
                return true;
            }
            Finger added;
            added.id = e.id;
            added.startPosition = added.position = e.position;
            added.downTime = now;
            m_Fingers.push_back(added);
            m_FramePositions.push_back(e.position);
            return true;
        }
        case FingerEvent::Kind::Move:
            if (finger && finger->phase != FingerPhase::Ended) finger->position = e.position;
            return true;
        case FingerEvent::Kind::Up:
            if (!finger || finger->phase == FingerPhase::Ended) return true;
            if (finger->phase == FingerPhase::Began) return false;  // every press is down for one frame at least
            finger->position = e.position;
            finger->phase = FingerPhase::Ended;
            finger->cancelled = injected.cancel;
            return true;
    }
    return true;
}

void InputSystem::OnInput(Runtime& runtime) {
    // Backwards, so an erase does not shift the indices still to visit.
    for (size_t i = m_Fingers.size(); i-- > 0;) {
        if (m_Fingers[i].phase == FingerPhase::Ended) {
            m_Fingers.erase(m_Fingers.begin() + static_cast<std::ptrdiff_t>(i));
            m_FramePositions.erase(m_FramePositions.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (size_t i = 0; i < m_Fingers.size(); ++i) {
        // Clearing Began here lets an Up held back last frame through.
        m_Fingers[i].phase = FingerPhase::Stationary;
        m_FramePositions[i] = m_Fingers[i].position;
    }

    // Once one event of a finger waits, the later ones wait behind it to keep their order.
    std::vector<Injected> batch;
    batch.swap(m_Queue);
    std::vector<int> waiting;
    const double now = runtime.GetClock().UnscaledTime();
    for (const Injected& e : batch) {
        // Down, Up, Down of one id in a single batch takes three frames: the first Down applies,
        // then the Up, and the second Down once the ended finger has been erased.
        if (std::find(waiting.begin(), waiting.end(), e.event.id) != waiting.end() || !Apply(e, now)) {
            waiting.push_back(e.event.id);
            m_Queue.push_back(e);
        }
    }
    for (size_t i = 0; i < m_Fingers.size(); ++i) {
        Finger& f = m_Fingers[i];
        // Moves within a frame add up: a finger down at x 10 and moved to 30 has a delta of 20 and
        // stays Began.
        f.delta = f.position - m_FramePositions[i];
        if (f.phase == FingerPhase::Stationary && f.delta != Vector2{}) f.phase = FingerPhase::Moved;
    }

    if (UISystem* ui = runtime.GetSystem<UISystem>()) ui->ProcessPointers(m_Fingers, m_Hover);

    // Handlers may inject (queued for the next frame) but never change this frame's fingers.
    for (size_t i = 0; i < m_Fingers.size(); ++i) {
        const Finger finger = m_Fingers[i];
        if (finger.phase == FingerPhase::Began) OnFingerDown.Invoke(finger);
        if (finger.IsDown()) OnFingerSet.Invoke(finger);
        else OnFingerUp.Invoke(finger);
    }
    std::vector<Key> keys;
    // Swapped out first, so a key injected by a handler waits for the next frame and leaves this
    // loop intact.
    keys.swap(m_Keys);
    for (Key key : keys) {
        bool taken = false;
        OnKeyInjected.Invoke(key, taken);
        if (!taken) OnKeyDown.Invoke(key);
    }
}

}  // namespace Engine
