/*
 * Moves the target at an eased pace along a line that begins where it stands at Start and passes
 * through the way points. Start measures the path; Update turns elapsed time into a fraction, then
 * a distance, and PointAt turns that into a position. Finger events only change how fast time
 * runs.
 */
#include "salon/MoveOnPath.h"

#include "engine/core/Runtime.h"
#include "engine/ui/InputSystem.h"

namespace Tarvo::Tech {

void MoveOnPath::Awake() {
    if (!target) target = GetGameObject();
    RegisterMessage("OnGameOver", [this](const std::string&) { OnGameOver(); });
}

void MoveOnPath::Start() {
    if (!target || wayPoints.empty()) return;
    m_Points.clear();
    m_Lengths.clear();
    m_Points.push_back(target->GetTransform().LocalPosition());
    m_Points.insert(m_Points.end(), wayPoints.begin(), wayPoints.end());
    float sum = 0;
    // Entry i is the path length up to point i: segments of 3 and 4 give 0, 3, 7.
    m_Lengths.push_back(0);
    for (size_t i = 1; i < m_Points.size(); ++i) {
        sum += Engine::Vector3::Distance(m_Points[i - 1], m_Points[i]);
        m_Lengths.push_back(sum);
    }
    m_Elapsed = 0;
    m_LoopsPlayed = 0;
    m_Running = true;
}

void MoveOnPath::OnEnable() {
    auto* input = GetRuntime().GetSystem<Engine::InputSystem>();
    if (!input) return;
    m_FingerDown = input->OnFingerDown.Subscribe([this](const Engine::Finger&) { m_SpeedFactor = kSlowSpeed; });
    m_FingerUp = input->OnFingerUp.Subscribe([this](const Engine::Finger&) { m_SpeedFactor = 1; });
}

void MoveOnPath::OnDisable() {
    m_FingerDown.Unsubscribe();
    m_FingerUp.Unsubscribe();
}

void MoveOnPath::OnStopAnimationsInTrampoline(const Engine::GameObject* data) {
    if (data && data == GetTransform().Parent()) Pause();
}

void MoveOnPath::Update() {
    if (!m_Running || m_Paused || !target) return;
    const int loops = loop ? kLoopCount : 1;
    m_Elapsed += GetRuntime().GetClock().DeltaTime() * m_SpeedFactor;
    float fraction = 1;
    if (duration > 0) {
        // Keeps the remainder so that loops do not drift: with duration 1, an elapsed 1.25 counts
        // one loop and leaves 0.25. A long frame may finish several loops.
        while (m_Elapsed >= duration && m_LoopsPlayed < loops) {
            m_Elapsed -= duration;
            ++m_LoopsPlayed;
        }
        // After the last loop, the fraction is set to 1 so the target rests at the path's end, not
        // back at its start.
        fraction = m_LoopsPlayed >= loops ? 1.f : m_Elapsed / duration;
    } else {
        m_LoopsPlayed = loops;
    }
    // Cleared before the final placement below, which still runs in this frame.
    if (m_LoopsPlayed >= loops) m_Running = false;
    target->GetTransform().SetLocalPosition(PointAt(Engine::Evaluate(ease, fraction) * m_Lengths.back()));
}

Engine::Vector3 MoveOnPath::PointAt(float distance) const {
    for (size_t i = 1; i < m_Points.size(); ++i) {
        // The last segment also takes distances beyond the path's end, which rounding or an
        // overshooting ease can give.
        if (distance > m_Lengths[i] && i + 1 < m_Points.size()) continue;
        const float span = m_Lengths[i] - m_Lengths[i - 1];
        // Two equal neighbouring points make a zero-length segment; using 1 avoids dividing by
        // zero.
        const float t = span > 0 ? (distance - m_Lengths[i - 1]) / span : 1.f;
        return Engine::Vector3::Lerp(m_Points[i - 1], m_Points[i], t);
    }
    return m_Points.back();
}

}  // namespace Tarvo::Tech
