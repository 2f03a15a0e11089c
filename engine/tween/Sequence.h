#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {

// A tween made of tweens and callbacks laid out on a timeline. It is itself a tween: it loops,
// eases its timeline, has callbacks and can be killed. Build it before it starts playing (in the
// frame it is made); the tweens added are then played by it alone.
class Sequence : public Tween {
public:
    Sequence() = default;

    // After everything so far.
    Sequence& Append(Tween tween);
    // At the same time as the last thing added.
    Sequence& Join(Tween tween);
    // At a time from the sequence's start.
    Sequence& Insert(float at, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

private:
    friend class TweenSystem;
    explicit Sequence(Tween tween) : Tween(std::move(tween)) {}
};

}  // namespace Engine
