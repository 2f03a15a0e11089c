#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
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
    int32_t MessyHairAssigner = 0;
    CustomerGender Gender = CustomerGender::MALE;
    ServiceType ServiceRequestType = ServiceType::HAIRCUT;

    void InitialiseCustoemr(ServiceType typeOfRequest);
    void SetupCustomerChair(SalonChair& chair);
    void ChangeState(AIState newState);
    AIState CurrentState() const { return m_CurrentState; }
    void SetMoveDestination(Engine::Vector3 position);
    void CustomerPayCounter();

    SalonChair* CurrentChair() const;
    int32_t CostValue() const { return m_CostValue; }
    int32_t GroomedHairNumber() const { return m_GroomedHairNumber; }
    int32_t ColoredHairNumber() const { return m_ColoredHairNumber; }

protected:
    AIState m_CurrentState = AIState::IDLE;
    Engine::Ref<SalonChair> m_CurrentChair;
    int32_t m_CostValue = 0;
    int32_t m_GroomedHairNumber = 0;
    int32_t m_ColoredHairNumber = 0;
};

}  // namespace Tarvo::Tech
