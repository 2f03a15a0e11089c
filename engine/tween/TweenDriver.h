#pragma once

namespace Engine {

// What a tween changes: reads its start when the tween starts, then sets the value for a progress.
// The tween system calls it only while the tween's target is alive.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Reads the current value. `relative`: the end given is an offset from it; `from`: the value
    // given is where to start and the current value is where to end.
    virtual void Begin(bool relative, bool from) = 0;
    // `eased` is the eased progress (exactly 0 and 1 at the ends, may overshoot in between),
    // `linear` the same progress before easing.
    virtual void Apply(float eased, float linear) = 0;
};

}  // namespace Engine
