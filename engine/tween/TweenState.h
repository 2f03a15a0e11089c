#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenDriver.h"

namespace Engine {

// Position of a sequence's playhead, or of a child, before anything has played.
inline constexpr double kBeforeStart = -std::numeric_limits<double>::infinity();

// A tween or callback placed on a sequence's timeline.
struct SequenceItem {
    double start = 0;
    uint32_t index = 0, generation = 0;  // the child tween, when there is no callback
    std::function<void()> callback;
};

// One tween's settings and progress, in its system's slot table. Internal to the tween system.
struct TweenState {
    uint32_t generation = 0;  // bumped when the tween ends, so handles to it go inactive
    bool alive = false;
    bool nested = false;   // played by a sequence
    bool playing = true;
    bool begun = false;    // start values read
    bool atEnd = false;
    bool realTime = false, relative = false, from = false;
    bool isSequence = false;
    bool targeted = false;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float delay = 0;
    double duration = 0;  // one loop; a sequence's is the end of its last item
    double position = 0;  // time played, delay included
    std::shared_ptr<ObjectLife> target;
    std::unique_ptr<TweenDriver> driver;
    std::function<void()> onComplete, onUpdate, onStepComplete, onKill;
    // Sequences only.
    std::vector<SequenceItem> items;
    double lastStart = 0;
    double playhead = kBeforeStart;  // timeline time the children were last moved to

    bool TargetAlive() const { return !targeted || (target && target->object); }
    bool Infinite() const { return loops < 0; }
    double FullDuration() const { return delay + duration * (loops < 0 ? 1 : loops); }
};

}  // namespace Engine
