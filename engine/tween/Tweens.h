#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/PathDriver.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueDriver.h"

// Starting tweens. Each runs in the TweenSystem of its target's runtime, reads its start value
// when it starts playing (after its delay), eases with OutQuad unless told otherwise (punches and
// shakes: Linear), and stops silently when its target is destroyed. Transform tweens target the
// transform's object.
namespace Engine::Tweens {

// Fast: the shortest turn to the end rotation. Beyond360: turns through the Euler angles as
// given, so (0, 720, 0) relative spins twice.
enum class RotateMode { Fast, Beyond360 };

Tween Move(Transform& transform, Vector3 end, float duration);
Tween LocalMove(Transform& transform, Vector3 end, float duration);
// One world axis; the others stay free for other tweens or code.
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween MoveZ(Transform& transform, float end, float duration);
Tween Rotate(Transform& transform, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform& transform, Quaternion end, float duration);
Tween LocalRotate(Transform& transform, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, Quaternion end, float duration);
Tween Scale(Transform& transform, Vector3 end, float duration);
Tween Scale(Transform& transform, float end, float duration);

// Springs the local position or scale by `punch` and back (vibrato: oscillations; elasticity
// 0..1: how far past the start it swings).
Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// The same for the local rotation, `punch` in Euler degrees (a wiggle of a button).
Tween PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Random jitter of the local position or scale, up to `strength` per axis, fading out; drawn
// from the runtime's seeded Random. `vibrato`: shakes per second.
Tween ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10);
Tween ShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10);
Tween ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10);
Tween ShakeScale(Transform& transform, float duration, float strength = 1, int vibrato = 10);

// From the current position through every point, at constant speed.
Tween Path(Transform& transform, std::vector<Vector3> points, float duration, PathType type = PathType::Linear);
Tween LocalPath(Transform& transform, std::vector<Vector3> points, float duration, PathType type = PathType::Linear);
// To `end` in `jumps` arcs of height `power` over +Y.
Tween Jump(Transform& transform, Vector3 end, float power, int jumps, float duration);
Tween LocalJump(Transform& transform, Vector3 end, float power, int jumps, float duration);

// Starts a tween with a custom driver; it stops when `target` is destroyed (never, when null).
Tween Start(std::unique_ptr<TweenDriver> driver, float duration, const Object* target);

// Any value with a TweenValue (float, Vector2, Vector3, Color, Quaternion) through a getter and
// a setter, which are only called while `target` is alive.
template <typename T>
Tween To(const Object& target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    return Start(std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), end), duration, &target);
}

// Helpers for the UI: an image's fill amount, an alpha, a colour.
Tween Fill(const Object& target, std::function<float()> getter, std::function<void(float)> setter, float end,
           float duration);
Tween Fade(const Object& target, std::function<float()> getAlpha, std::function<void(float)> setAlpha, float end,
           float duration);
// Fades only the alpha of a colour; its RGB stays whatever it is at each frame.
Tween Fade(const Object& target, std::function<Color()> getter, std::function<void(Color)> setter, float end,
           float duration);
Tween Colour(const Object& target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
             float duration);

// Calls `callback` after `seconds` (a timer); never when `target` is destroyed first.
Tween DelayedCall(float seconds, std::function<void()> callback, const Object* target = nullptr);
// An empty sequence to fill with Append, Join, Insert... in the same frame.
Sequence CreateSequence(const Object* target = nullptr);

// Kills every tween on the target (inside sequences too); returns how many.
int KillTweensOf(const Object& target, bool complete = false);
bool IsTweening(const Object& target);

}  // namespace Engine::Tweens
