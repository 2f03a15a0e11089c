/*
 * Forwards timeline edits to the owning TweenSystem, which holds the items; each call does nothing
 * once the handle is inactive, and State() being non-null also guarantees a Host().
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenSystem.h"

namespace Engine {

Sequence& Sequence::Append(Tween tween) {
    if (State()) Host()->AddToSequence(m_Index, TweenSystem::Placement::Append, 0, tween);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (State()) Host()->AddToSequence(m_Index, TweenSystem::Placement::Join, 0, tween);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
    if (State()) Host()->AddToSequence(m_Index, TweenSystem::Placement::Insert, at, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (State()) Host()->AddInterval(m_Index, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // The -1 asks AddCallback for the current end of the timeline.
    if (State()) Host()->AddCallback(m_Index, -1, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    // Negative times become 0, because AddCallback would take them to mean the end.
    if (State()) Host()->AddCallback(m_Index, at < 0 ? 0 : at, std::move(callback));
    return *this;
}

}  // namespace Engine
