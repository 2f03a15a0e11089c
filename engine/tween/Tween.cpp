/*
 * Implements the tween handle: each call looks the tween up again through State() and does nothing
 * when it has ended. Settings are written straight into the slot, while anything that ends or
 * moves the tween goes through the TweenSystem.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenSystem.h"

namespace Engine {

// A null result covers a default handle, a system that is gone and a slot whose generation has
// moved on, so callers need one check.
TweenState* Tween::State() const {
    TweenSystem* system = Host();
    return system ? system->Resolve(m_Index, m_Generation) : nullptr;
}

bool Tween::IsActive() const { return State() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenState* s = State();
    return s && s->playing;
}

void Tween::Kill(bool complete) {
    if (!State()) return;
    if (complete) Host()->CompleteSlot(m_Index);
    // Completing usually ends the tween and has then run OnKill, so the state is looked up again.
    // Infinite and nested tweens are left alone by CompleteSlot and are ended here.
    if (State()) Host()->KillSlot(m_Index, true);
}

void Tween::Pause() {
    // A nested tween is moved by its sequence, which does not look at this flag.
    if (TweenState* s = State(); s && !s->nested) s->playing = false;
}

void Tween::Play() {
    if (TweenState* s = State()) s->playing = true;
}

void Tween::Complete() {
    if (State()) Host()->CompleteSlot(m_Index);
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenState* s = State()) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenState* s = State()) s->delay = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenState* s = State()) {
        // Any negative count becomes -1, and 0 becomes 1.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (TweenState* s = State()) s->realTime = realTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenState* s = State()) s->relative = relative;
    return *this;
}

Tween& Tween::From() {
    if (State()) Host()->MakeFrom(m_Index);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenState* s = State()) s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenState* s = State()) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenState* s = State()) s->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenState* s = State()) s->onKill = std::move(callback);
    return *this;
}

float Tween::Duration() const {
    const TweenState* s = State();
    return s ? static_cast<float>(s->duration) : 0.f;
}

double Tween::Elapsed() const {
    const TweenState* s = State();
    // A child its sequence has not reached has a position of minus infinity, which is reported as
    // 0.
    return s ? std::max(0.0, s->position) : 0.0;
}

}  // namespace Engine
