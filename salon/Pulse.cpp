/*
 * Start builds one sequence of two scale steps on its own object and repeats it; z is set to 0
 * whatever the fields hold.
 */
#include "salon/Pulse.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Tarvo::Tech {

void Pulse::Start() {
    Engine::Transform& t = GetTransform();
    m_Sequence = Engine::Tweens::CreateSequence(&GetGameObject());
    m_Sequence.Append(Engine::Tweens::Scale(t, Engine::Vector3(scaleUpTo.x, scaleUpTo.y, 0), scaleUpTime))
        .Append(Engine::Tweens::Scale(t, Engine::Vector3(scaleDownTo.x, scaleDownTo.y, 0), scaleDownTime));
    m_Sequence.SetLoops(kRepeats);
}

}  // namespace Tarvo::Tech
