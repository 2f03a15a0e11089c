#pragma once
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/Animator.h"

namespace Tarvo::Tech {

// Poses a character's rigid parts from how it moves: arms and legs swing with the distance
// walked, legs fold while the animator says "Sitting" (the rig drops onto the seat), and arms
// reach forward while "Cutting" or "Dye". Purely visual: it turns and lifts only its parts.
class LimbSwing : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> m_Animator;
    Engine::Ref<Engine::GameObject> m_Rig;  // the parent of the parts, lowered when seated
    Engine::Ref<Engine::GameObject> m_ArmLeft, m_ArmRight, m_LegLeft, m_LegRight;
    float m_SwingDegrees = 32;   // the widest swing, reached at m_FullSwingSpeed
    float m_FullSwingSpeed = 3;  // metres per second
    float m_StrideLength = 1.1;  // metres walked per full swing
    float m_SitDrop = 0;         // how far the rig drops onto a seat, metres

    void Start() override;
    void LateUpdate() override;

private:
    static constexpr int kPoseAngles = 5;  // both arms, both legs (degrees) and the seat drop (metres)
    void Pose(Engine::GameObject* part, Engine::Quaternion rotation);

    Engine::Vector3 m_LastPosition;
    float m_Phase = 0;
    float m_Swing = 0;   // eased 0..1 share of the full swing
    float m_Sit = 0;     // eased 0..1 share of the seated pose
    float m_Work = 0;    // eased 0..1 share of the working pose
    float m_Clock = 0;
    float m_RigRest = 0; // the rig's authored height
    float m_Pose[kPoseAngles] = {1e9f, 0, 0, 0, 0};  // as last applied; the first frame always applies
};

}  // namespace Tarvo::Tech
