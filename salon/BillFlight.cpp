/*
 * Builds one tween sequence to a placeholder's pose, read once at the call, so a placeholder that
 * moves later is not followed.
 */
#include "salon/BillFlight.h"

#include "engine/tween/Tweens.h"

namespace Tarvo::Tech {

Engine::Sequence BillFlight::FlyTo(Engine::GameObject& bill, const Engine::GameObject& placeholder) {
    Engine::Transform& t = bill.GetTransform();
    const Engine::Transform& place = placeholder.GetTransform();
    const Engine::Vector3 to = place.Position();
    Engine::Sequence sequence = Engine::Tweens::CreateSequence(&bill);
    // For a place at y = 1, the height reaches 9 at 0.1 s and is back at 1 at 0.2 s.
    sequence.Append(Engine::Tweens::Rotate(t, place.Rotation(), kSeconds))
        .Join(Engine::Tweens::MoveX(t, to.x, kSeconds))
        .Join(Engine::Tweens::MoveZ(t, to.z, kSeconds))
        .Insert(0, Engine::Tweens::MoveY(t, to.y + kHopHeight, kSeconds / 2))
        .Insert(kSeconds / 2, Engine::Tweens::MoveY(t, to.y, kSeconds / 2));
    return sequence;
}

}  // namespace Tarvo::Tech
