#pragma once
#include <span>

namespace Engine {

// Shape of a tween's progress over its duration (the curves of easings.net).
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What a looping tween does at the end of each loop: start again, or play backwards.
enum class LoopType { Restart, Yoyo };

// The eased progress for linear progress t; exactly 0 at t <= 0 and exactly 1 at t >= 1.
// Back and Elastic leave 0..1 in between.
float Evaluate(Ease ease, float t);

const char* ToString(Ease ease);
std::span<const Ease> AllEases();

}  // namespace Engine
