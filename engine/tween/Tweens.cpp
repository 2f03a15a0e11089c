/*
 * Builds the driver for each kind of tween and starts it on the system that TweenSystem::For finds
 * through the target. The transform functions pick a getter and setter, wrap them in a driver and
 * pass it through On to Start, with the transform's owner as target; Fill, Fade and Colour hand
 * their caller's accessors to To instead. No state is kept here: a running tween belongs to the
 * system, and the caller gets a handle. With no system, the functions that look one up return an
 * inactive handle, 0 or false, so callers need no check of their own.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/JumpDriver.h"
#include "engine/tween/PunchDriver.h"
#include "engine/tween/ShakeDriver.h"
#include "engine/tween/TweenSystem.h"

namespace Engine::Tweens {

namespace {

struct Vector3Access {
    std::function<Vector3()> get;
    std::function<void(Vector3)> set;
};

// The lambdas hold a raw pointer to the transform, so they may run only while it exists. That
// holds because On names the owner as target and the system calls a driver only while its target
// is alive.
Vector3Access WorldPosition(Transform& t) {
    Transform* tr = &t;
    return {[tr] { return tr->Position(); }, [tr](Vector3 v) { tr->SetPosition(v); }};
}
Vector3Access LocalPosition(Transform& t) {
    Transform* tr = &t;
    return {[tr] { return tr->LocalPosition(); }, [tr](Vector3 v) { tr->SetLocalPosition(v); }};
}
// Lets PunchDriver, which works on a Vector3, act on a rotation.
Vector3Access LocalEulerAngles(Transform& t) {
    Transform* tr = &t;
    return {[tr] { return tr->LocalEulerAngles(); }, [tr](Vector3 v) { tr->SetLocalEulerAngles(v); }};
}
Vector3Access LocalScale(Transform& t) {
    Transform* tr = &t;
    return {[tr] { return tr->LocalScale(); }, [tr](Vector3 v) { tr->SetLocalScale(v); }};
}

// The target is the owning object, not the transform, so destroying the owner stops the tween, and
// the owner is what KillTweensOf and IsTweening must be given to find it.
Tween On(Transform& transform, std::unique_ptr<TweenDriver> driver, float duration) {
    return Start(std::move(driver), duration, &transform.Owner());
}

// Callers name T explicitly: it can't be deduced from a lambda, only from a ready-made
// std::function.
template <typename T>
Tween Value(Transform& transform, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    return On(transform, std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), end), duration);
}

Tween Vector(Transform& transform, Vector3Access access, Vector3 end, float duration) {
    return Value<Vector3>(transform, std::move(access.get), std::move(access.set), end, duration);
}

// World space; an axis other than 0 or 1 means z.
Tween Axis(Transform& transform, int axis, float end, float duration) {
    Transform* tr = &transform;
    auto get = [tr, axis] {
        const Vector3 p = tr->Position();
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    };
    auto set = [tr, axis](float v) {
        // The position is read again on each write and one component replaced, so tweens on
        // different axes can run together. If MoveY has just set y to 5, MoveX writes its own x
        // and leaves the 5 alone.
        Vector3 p = tr->Position();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        tr->SetPosition(p);
    };
    return Value<float>(transform, get, set, end, duration);
}

Tween Turn(Transform& transform, bool local, Vector3 euler, float duration, RotateMode mode) {
    Transform* tr = &transform;
    // Here the angles are tweened as plain numbers, so going from 0 to 720 makes two full turns.
    // The other branch turns the end into a quaternion, where 720 is the same orientation as 0 and
    // full turns are lost.
    if (mode == RotateMode::Beyond360) {
        auto get = [tr, local] { return local ? tr->LocalEulerAngles() : tr->EulerAngles(); };
        auto set = [tr, local](Vector3 e) { local ? tr->SetLocalEulerAngles(e) : tr->SetEulerAngles(e); };
        return Value<Vector3>(transform, get, set, euler, duration);
    }
    auto get = [tr, local] { return local ? tr->LocalRotation() : tr->Rotation(); };
    auto set = [tr, local](Quaternion q) { local ? tr->SetLocalRotation(q) : tr->SetRotation(q); };
    return Value<Quaternion>(transform, get, set, Quaternion::Euler(euler), duration);
}

Tween TurnTo(Transform& transform, bool local, Quaternion end, float duration) {
    Transform* tr = &transform;
    auto get = [tr, local] { return local ? tr->LocalRotation() : tr->Rotation(); };
    auto set = [tr, local](Quaternion q) { local ? tr->SetLocalRotation(q) : tr->SetRotation(q); };
    return Value<Quaternion>(transform, get, set, end, duration);
}

// A new tween eases with OutQuad; Linear replaces it because the driver already shapes the swing
// and its decay. The caller can still set another ease on the returned handle. When nothing was
// started, SetEase does nothing.
Tween Punch(Transform& transform, Vector3Access access, Vector3 punch, float duration, int vibrato, float elasticity) {
    return On(transform, std::make_unique<PunchDriver>(std::move(access.get), std::move(access.set), punch, vibrato,
                                                       elasticity),
              duration)
        .SetEase(Ease::Linear);
}

Tween Shake(Transform& transform, Vector3Access access, float duration, Vector3 strength, int vibrato) {
    // For a shake vibrato is a rate per second, while a punch takes it as the total over the
    // tween. A vibrato of 10 over 0.5 s gives 5 offsets; over 0.04 s it gives 0.4, which rounds to
    // 0 and is raised to 1.
    const int shakes = std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
    // The offsets are drawn while the driver is built, before a system is looked up, so calling
    // this advances the runtime's random sequence even if no tween starts. Reordering shakes
    // changes a seeded run.
    Random& random = transform.Owner().GetRuntime().GetRandom();
    return On(transform,
              std::make_unique<ShakeDriver>(std::move(access.get), std::move(access.set), strength, shakes, random),
              duration)
        .SetEase(Ease::Linear);
}

}  // namespace

// Without a system the driver is destroyed unused and its setter never runs.
Tween Start(std::unique_ptr<TweenDriver> driver, float duration, const Object* target) {
    TweenSystem* system = TweenSystem::For(target);
    return system ? system->Start(std::move(driver), duration, target) : Tween{};
}

Tween Move(Transform& t, Vector3 end, float duration) { return Vector(t, WorldPosition(t), end, duration); }
Tween LocalMove(Transform& t, Vector3 end, float duration) { return Vector(t, LocalPosition(t), end, duration); }
Tween MoveX(Transform& t, float end, float duration) { return Axis(t, 0, end, duration); }
Tween MoveY(Transform& t, float end, float duration) { return Axis(t, 1, end, duration); }
Tween MoveZ(Transform& t, float end, float duration) { return Axis(t, 2, end, duration); }

Tween Rotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
    return Turn(t, false, euler, duration, mode);
}
Tween Rotate(Transform& t, Quaternion end, float duration) { return TurnTo(t, false, end, duration); }
Tween LocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
    return Turn(t, true, euler, duration, mode);
}
Tween LocalRotate(Transform& t, Quaternion end, float duration) { return TurnTo(t, true, end, duration); }

Tween Scale(Transform& t, Vector3 end, float duration) { return Vector(t, LocalScale(t), end, duration); }
// Equal end values on the three axes; a non-uniform start therefore ends uniform.
Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }

// Punches and shakes of position work in local space, unlike Move. They return to their starting
// value, so under a moving parent the object keeps its place relative to the parent and isn't
// pulled back to an old world position.
Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, LocalPosition(t), punch, duration, vibrato, elasticity);
}
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, LocalScale(t), punch, duration, vibrato, elasticity);
}
Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, LocalEulerAngles(t), punch, duration, vibrato, elasticity);
}
Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato) {
    return Shake(t, LocalPosition(t), duration, strength, vibrato);
}
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato) {
    return ShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato);
}
Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato) {
    return Shake(t, LocalScale(t), duration, strength, vibrato);
}
Tween ShakeScale(Transform& t, float duration, float strength, int vibrato) {
    return ShakeScale(t, duration, Vector3{strength, strength, strength}, vibrato);
}

// Points are world positions, or offsets from the start once SetRelative is called on the handle.
Tween Path(Transform& t, std::vector<Vector3> points, float duration, PathType type) {
    Vector3Access a = WorldPosition(t);
    return On(t, std::make_unique<PathDriver>(std::move(a.get), std::move(a.set), std::move(points), type), duration);
}
Tween LocalPath(Transform& t, std::vector<Vector3> points, float duration, PathType type) {
    Vector3Access a = LocalPosition(t);
    return On(t, std::make_unique<PathDriver>(std::move(a.get), std::move(a.set), std::move(points), type), duration);
}

// An ease set on the handle changes the travel towards the end only; the arcs keep to linear
// progress.
Tween Jump(Transform& t, Vector3 end, float power, int jumps, float duration) {
    Vector3Access a = WorldPosition(t);
    return On(t, std::make_unique<JumpDriver>(std::move(a.get), std::move(a.set), end, power, jumps), duration);
}
Tween LocalJump(Transform& t, Vector3 end, float power, int jumps, float duration) {
    Vector3Access a = LocalPosition(t);
    return On(t, std::make_unique<JumpDriver>(std::move(a.get), std::move(a.set), end, power, jumps), duration);
}

// Only the end is clamped here: 1.4 becomes 1, while the value the getter reports as the start is
// taken as it is.
Tween Fill(const Object& target, std::function<float()> getter, std::function<void(float)> setter, float end,
           float duration) {
    return To<float>(target, std::move(getter), std::move(setter), std::clamp(end, 0.f, 1.f), duration);
}

Tween Fade(const Object& target, std::function<float()> getAlpha, std::function<void(float)> setAlpha, float end,
           float duration) {
    return To<float>(target, std::move(getAlpha), std::move(setAlpha), end, duration);
}

// Chosen over the overload above when the getter returns a Color.
Tween Fade(const Object& target, std::function<Color()> getter, std::function<void(Color)> setter, float end,
           float duration) {
    auto get = [getter] { return getter().a; };
    // The colour is read afresh on each write and only its alpha replaced, so red, green and blue
    // changed during the fade are kept. The getter therefore runs throughout the tween, not just
    // at its start, which is why both lambdas hold a copy.
    auto set = [getter, setter](float a) { setter(getter().WithAlpha(a)); };
    return To<float>(target, get, set, end, duration);
}

// The setter receives a whole colour at each step, so changes made to any channel meanwhile are
// overwritten, unlike in Fade.
Tween Colour(const Object& target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
             float duration) {
    return To<Color>(target, std::move(getter), std::move(setter), end, duration);
}

// With a target, the call is dropped silently if the target is destroyed first; with null, the
// current runtime's system is used and nothing but a kill cancels it. If no system is found, the
// callback is discarded without running.
Tween DelayedCall(float seconds, std::function<void()> callback, const Object* target) {
    TweenSystem* system = TweenSystem::For(target);
    return system ? system->DelayedCall(seconds, std::move(callback), target) : Tween{};
}

Sequence CreateSequence(const Object* target) {
    TweenSystem* system = TweenSystem::For(target);
    return system ? system->CreateSequence(target) : Sequence{};
}

int KillTweensOf(const Object& target, bool complete) {
    TweenSystem* system = TweenSystem::For(&target);
    return system ? system->KillTweensOf(target, complete) : 0;
}

bool IsTweening(const Object& target) {
    TweenSystem* system = TweenSystem::For(&target);
    return system && system->IsTweening(target);
}

}  // namespace Engine::Tweens
