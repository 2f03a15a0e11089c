#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenState.h"

namespace Engine {

// Owns and plays every tween of a runtime, in the frame's tween phase, by the clock's game time
// (or unscaled time for real-time tweens). Add it with runtime.AddSystem<TweenSystem>();
// the functions in Tweens.h find it through their target.
class TweenSystem final : public System {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The system of the target's runtime, or of the current runtime; logs when there is none.
    static TweenSystem* For(const Object* target);

    // Starts a tween that stops silently once `target` is destroyed (no target: it never does).
    Tween Start(std::unique_ptr<TweenDriver> driver, float duration, const Object* target);
    Tween DelayedCall(float seconds, std::function<void()> callback, const Object* target = nullptr);
    Sequence CreateSequence(const Object* target = nullptr);

    // Kills every tween of the target (those inside sequences too); returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    void KillAll();
    bool IsTweening(const Object& target) const;
    // Tweens and sequences not inside a sequence, still running or waiting.
    size_t ActiveCount() const;

    // Advances every tween; the frame loop does it through OnTweens.
    void Update(float gameDeltaTime, float realDeltaTime);
    void OnTweens(Runtime& runtime) override;

private:
    friend class Tween;
    friend class Sequence;

    struct Running {
        uint32_t index, generation;
    };

    Tween Handle(uint32_t index) { return Tween(m_Life, index, m_Slots[index].generation); }
    uint32_t Allocate(const Object* target);
    TweenState* Resolve(uint32_t index, uint32_t generation);
    bool IsAlive(uint32_t index, uint32_t generation) const;

    void KillSlot(uint32_t index, bool notify);
    void CompleteSlot(uint32_t index);
    void MakeFrom(uint32_t index);
    enum class Placement { Append, Join, Insert };
    void AddToSequence(uint32_t sequence, Placement placement, double at, const Tween& child);
    void AddCallback(uint32_t sequence, double at, std::function<void()> callback);
    void AddInterval(uint32_t sequence, double seconds);

    void Advance(uint32_t index, float dt);
    void Render(uint32_t index, double position, bool callbacks);
    void Begin(TweenState& state);
    void RenderPlain(uint32_t index, double previous, double played, bool callbacks);
    void RenderSequence(uint32_t index, double previous, double played, bool callbacks);
    void MovePlayhead(uint32_t index, double to, bool callbacks);
    bool Fire(uint32_t index, std::function<void()> TweenState::*callback);
    void Collect();

    std::shared_ptr<TweenSystemLife> m_Life;
    std::deque<TweenState> m_Slots;  // a deque: callbacks may add tweens while a slot is in use
    std::vector<uint32_t> m_Free;
    std::vector<uint32_t> m_Ended;   // slots freed at the end of the next update
    std::vector<Running> m_Running;  // top-level tweens, in start order
    bool m_Updating = false;
};

}  // namespace Engine
