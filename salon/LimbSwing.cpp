/*
 * Works out a character's limb angles each frame from how far it moved and which animator flags
 * are set. LateUpdate turns these into three eased weights (swing, sit, work), blends them into
 * five pose values and writes them to the parts only when the pose has visibly changed. Start must
 * record the position and rig height first, as later frames are measured against them.
 */
#include "salon/LimbSwing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Tarvo::Tech {

namespace {

constexpr float kEaseRate = 8;           // per second: how fast a pose blends in or out
constexpr float kSitLegDegrees = -70;    // legs forward onto the footrest
constexpr float kSitArmDegrees = -25;    // hands resting on the lap
constexpr float kWorkArmDegrees = -70;   // arms forward over the customer's head
constexpr float kWorkWaveDegrees = 12;   // the working hand moving as it cuts
constexpr float kWorkWaveRate = 9;       // radians per second
constexpr float kArmTiltDegrees = 4;     // arms hang a little away from the body

float Ease(float current, float target, float dt) {
    // Covers a share of the remaining gap: at dt 0.05 that is 8 * 0.05 = 0.4 of it. The cap at 1
    // makes frames of 0.125 s or longer land on the target instead of overshooting.
    return current + (target - current) * std::min(1.f, kEaseRate * dt);
}

bool Bool(const Engine::Ref<Engine::Animator>& animator, const char* name) {
    const Engine::Animator* a = animator.Get();
    return a && a->GetBool(name);
}

}  // namespace

void LimbSwing::Start() {
    m_LastPosition = GetTransform().Position();
    if (Engine::GameObject* rig = m_Rig.Get()) m_RigRest = rig->GetTransform().LocalPosition().y;
}

void LimbSwing::LateUpdate() {
    const float dt = GetRuntime().GetClock().DeltaTime();
    // Without elapsed time there is no speed, and the division by dt below would fail.
    if (dt <= 0) return;
    m_Clock += dt;
    const Engine::Vector3 now = GetTransform().Position();
    // Height is left out, so moving up or down does not swing the limbs.
    const float dx = now.x - m_LastPosition.x, dz = now.z - m_LastPosition.z;
    m_LastPosition = now;
    // Seated customers slide into the chair: that is not walking.
    const bool sitting = Bool(m_Animator, "Sitting");
    const float walked = sitting ? 0.f : std::sqrt(dx * dx + dz * dz);
    const float speed = walked / dt;
    // The phase follows distance, not time, so steps match the ground covered: 0.55 m at a 1.1 m
    // stride is half a cycle. The lower bound prevents division by zero, and fmod keeps the phase
    // small.
    m_Phase = std::fmod(m_Phase + walked / std::max(0.1f, m_StrideLength) * 2 * std::numbers::pi_v<float>,
                        2 * std::numbers::pi_v<float>);
    m_Swing = Ease(m_Swing, std::clamp(speed / std::max(0.1f, m_FullSwingSpeed), 0.f, 1.f), dt);
    m_Sit = Ease(m_Sit, sitting ? 1.f : 0.f, dt);
    m_Work = Ease(m_Work, Bool(m_Animator, "Cutting") || Bool(m_Animator, "Dye") ? 1.f : 0.f, dt);

    const float swing = std::sin(m_Phase) * m_SwingDegrees * m_Swing;
    const float wave = std::sin(m_Clock * kWorkWaveRate) * kWorkWaveDegrees * m_Work;
    const float armRest = kSitArmDegrees * m_Sit + kWorkArmDegrees * m_Work;
    // Order: left arm, right arm, left leg, right leg, rig drop. Each arm swings against the leg
    // on its side. Work fades out the arm swing and adds the wave to the right arm only; sitting
    // fades out the leg swing, leaving -70 degrees when fully seated.
    const float pose[kPoseAngles] = {armRest + swing * (1 - m_Work), armRest - swing * (1 - m_Work) + wave,
                                     kSitLegDegrees * m_Sit - swing * (1 - m_Sit), kSitLegDegrees * m_Sit + swing * (1 - m_Sit),
                                     m_SitDrop * m_Sit};
    // A character standing, seated or waiting keeps its pose: leave its parts alone.
    bool changed = false;
    // Compares with the last applied pose, not the last frame's, so slow changes add up until they
    // pass the threshold.
    for (int i = 0; i < kPoseAngles; ++i) changed = changed || std::abs(pose[i] - m_Pose[i]) > 0.01f;
    if (!changed) return;
    std::copy(std::begin(pose), std::end(pose), m_Pose);
    static const Engine::Quaternion kTiltLeft = Engine::Quaternion::Euler(0, 0, -kArmTiltDegrees);
    static const Engine::Quaternion kTiltRight = Engine::Quaternion::Euler(0, 0, kArmTiltDegrees);
    Pose(m_ArmLeft.Get(), Engine::Quaternion::AngleAxis(pose[0], Engine::Vector3::Right()) * kTiltLeft);
    Pose(m_ArmRight.Get(), Engine::Quaternion::AngleAxis(pose[1], Engine::Vector3::Right()) * kTiltRight);
    Pose(m_LegLeft.Get(), Engine::Quaternion::AngleAxis(pose[2], Engine::Vector3::Right()));
    Pose(m_LegRight.Get(), Engine::Quaternion::AngleAxis(pose[3], Engine::Vector3::Right()));
    if (Engine::GameObject* rig = m_Rig.Get()) {
        Engine::Transform& t = rig->GetTransform();
        Engine::Vector3 p = t.LocalPosition();
        // Measured from the recorded rest height, so repeated frames do not sink the rig further.
        p.y = m_RigRest - pose[4];
        t.SetLocalPosition(p);
    }
}

void LimbSwing::Pose(Engine::GameObject* part, Engine::Quaternion rotation) {
    if (part) part->GetTransform().SetLocalRotation(rotation);
}

}  // namespace Tarvo::Tech
