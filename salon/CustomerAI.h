#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "salon/ServiceType.h"

namespace Engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
}  // namespace Engine

namespace Tarvo::Tech::IdleArcade {
class UpgradeManager;
}

namespace Tarvo::Tech {

class SalonChair;
class SalonCounter;
class SalonManager;

// A customer: walks to its reserved chair, sits, is served, queues and pays at the counter,
// then walks out and is removed.
class CustomerAI : public Engine::Component {
public:
    enum class AIState : int32_t {
        IDLE = 0,
        MOVE_TO_CHAIR = 1,
        WAITING = 2,
        HAIRCUT = 3,
        DYEING = 4,
        MOVE_TO_COUNTER = 5,
        FIRST_IN_LINE = 6,
        EXIT = 7,
    };
    enum class CustomerGender : int32_t { MALE = 0, FEMALE = 1 };

    struct MessyHairConfig {
        std::vector<Engine::Ref<Engine::GameObject>> HairPiecesToScale;
        std::vector<Engine::Ref<Engine::Rigidbody>> FracturedHairPieces;
        float ScalingFactor = 0.1f;
    };

    Engine::Ref<Engine::NavMeshAgent> m_AIAgent;
    Engine::Ref<Engine::Animator> m_CustomerAnimator;
    std::vector<MessyHairConfig> m_HairConfigs;
    float m_ScaleDelta = 0.5f;
    std::vector<Engine::Ref<Engine::GameObject>> m_MessedUpHair;
    std::vector<Engine::Ref<Engine::GameObject>> m_GroomedHair;
    std::vector<Engine::Ref<Engine::GameObject>> m_WhiteHair;
    std::vector<Engine::Color> m_ColorsForHair;
    // The body that rises onto the seat and sinks back (the root stays on the walkable surface).
    Engine::Ref<Engine::GameObject> m_CharacterModel;
    int32_t MessyHairAssigner = 0;
    CustomerGender Gender = CustomerGender::MALE;
    ServiceType ServiceRequestType = ServiceType::HAIRCUT;

    void InitialiseCustoemr(ServiceType typeOfRequest);
    void SetupCustomerChair(SalonChair& chair);
    void ChangeState(AIState newState);
    AIState CurrentState() const { return m_CurrentState; }
    void SetMoveDestination(Engine::Vector3 position);
    void CustomerPayCounter();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // A customer removed before it leaves its chair gives the chair back.
    void OnDestroy() override;

    SalonChair* CurrentChair() const;
    const std::vector<Engine::Ref<Engine::GameObject>>& HairPiecesToScale() const { return m_HairPiecesToScale; }
    const std::vector<Engine::Ref<Engine::Rigidbody>>& FracturedHairPieces() const { return m_FracturedHairPieces; }
    float TimeToDropOffHair() const { return m_TimeToDropOffHair; }
    int32_t CostValue() const { return m_CostValue; }
    int32_t GroomedHairNumber() const { return m_GroomedHairNumber; }
    int32_t ColoredHairNumber() const { return m_ColoredHairNumber; }

protected:
    std::vector<Engine::Ref<Engine::GameObject>> m_HairPiecesToScale;
    std::vector<Engine::Ref<Engine::Rigidbody>> m_FracturedHairPieces;
    AIState m_CurrentState = AIState::IDLE;
    Engine::Ref<SalonManager> m_SalonManager;
    Engine::Ref<SalonChair> m_CurrentChair;
    Engine::Ref<SalonCounter> m_SalonCounter;
    Engine::Ref<Engine::GameObject> m_MoveTarget;
    Engine::Ref<IdleArcade::UpgradeManager> m_UpgradeManager;
    float m_TimeSinceLastHairLost = 0;
    float m_TimeToDropOffHair = 0;
    int32_t m_CostValue = 0;
    int32_t m_GroomedHairNumber = 0;
    int32_t m_ColoredHairNumber = 0;

private:
    void UpdateIdle();
    void UpdateMoveToChair();
    void UpdateWaiting();
    void UpdateHaircut();
    void UpdateMoveToCounter();
    void UpdateExit();

    // Puts the agent back in the crowd and sends it; without a walkable route it is placed there.
    void WalkTo(Engine::Vector3 destination);
    // Takes the agent out of the crowd while the customer sits or stands in the queue.
    void ParkAgent();
    bool Arrived() const;
    void TurnToward(Engine::Vector3 forward);
    void SetAnimatorBool(const char* name, bool value);
    void ShiftModel(float dy);
    void ShowOnly(std::vector<Engine::Ref<Engine::GameObject>>& styles, int index);
    void DropHair();
    void DyeHair();

    Engine::Vector3 m_CounterDestination;
    bool m_HasCounterDestination = false;
    // The last turn that found nothing to do, and what it was asked.
    bool m_Facing = false;
    Engine::Vector3 m_FacedForward;
    Engine::Quaternion m_FacedRotation;
};

inline constexpr auto kAIStateNames = Engine::MakeEnumNames<CustomerAI::AIState>(
    "customer state", {{"IDLE", CustomerAI::AIState::IDLE},
                       {"MOVE_TO_CHAIR", CustomerAI::AIState::MOVE_TO_CHAIR},
                       {"WAITING", CustomerAI::AIState::WAITING},
                       {"HAIRCUT", CustomerAI::AIState::HAIRCUT},
                       {"DYEING", CustomerAI::AIState::DYEING},
                       {"MOVE_TO_COUNTER", CustomerAI::AIState::MOVE_TO_COUNTER},
                       {"FIRST_IN_LINE", CustomerAI::AIState::FIRST_IN_LINE},
                       {"EXIT", CustomerAI::AIState::EXIT}});

}  // namespace Tarvo::Tech

// {"HairPiecesToScale": [{"ref": ..}], "FracturedHairPieces": [{"ref": ..}], "ScalingFactor": 0.1}
template <>
struct Engine::FieldCodec<Tarvo::Tech::CustomerAI::MessyHairConfig> {
    static constexpr const char* TypeName() { return "messy hair config"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::CustomerAI::MessyHairConfig& out, FieldContext& ctx);
};
