#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace Engine {

class TweenSystem;
struct TweenState;

// Shared by a tween system and its handles; cleared when the system goes, so a handle kept
// longer reads as inactive.
struct TweenSystemLife {
    TweenSystem* system = nullptr;
};

// A handle to a running tween (or sequence). Copies refer to the same tween. Once the tween
// completes, is killed, or its target is destroyed, the handle reads as inactive and every call
// on it does nothing. Setters return the handle for chaining.
class Tween {
public:
    Tween() = default;

    // Running, paused or waiting for its delay; false once done, killed or never started.
    bool IsActive() const;
    bool IsPlaying() const;
    // Stops the tween where it is; with `complete`, first jumps to the end and runs OnComplete.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    // Jumps to the end (through any remaining loops and sequence callbacks), runs OnComplete and
    // ends. No effect on infinite loops or on a tween inside a sequence.
    void Complete();

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `loops` plays in all; -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Advance by unscaled time, so the tween runs while the game is paused by a time scale of 0.
    Tween& SetRealTime(bool realTime = true);
    // The end value is an offset from the value the tween starts from.
    Tween& SetRelative(bool relative = true);
    // Plays from the end value given to the current one, and shows the end value at once.
    // Call after SetRelative.
    Tween& From();

    // Once, when the last loop ends (not when killed, unless killed with complete).
    Tween& OnComplete(std::function<void()> callback);
    // Every frame the tween moves.
    Tween& OnUpdate(std::function<void()> callback);
    // At the end of every loop, the last one included.
    Tween& OnStepComplete(std::function<void()> callback);
    // When the tween ends, by completing or by a kill. Not when its target is destroyed.
    Tween& OnKill(std::function<void()> callback);

    // One loop, without the delay.
    float Duration() const;
    // Time played, delay included.
    double Elapsed() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.m_System == b.m_System && a.m_Index == b.m_Index && a.m_Generation == b.m_Generation;
    }

protected:
    friend class TweenSystem;
    Tween(std::shared_ptr<TweenSystemLife> system, uint32_t index, uint32_t generation)
        : m_System(std::move(system)), m_Index(index), m_Generation(generation) {}
    TweenSystem* Host() const { return m_System ? m_System->system : nullptr; }
    TweenState* State() const;

    std::shared_ptr<TweenSystemLife> m_System;
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
};

}  // namespace Engine
