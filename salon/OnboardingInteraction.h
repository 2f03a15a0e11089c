#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "salon/OnboardingManager.h"

namespace Engine {
class Collider;
}

namespace Tarvo::Tech {

// One tutorial step: a trigger on the floor that the player walks into.
class OnboardingInteraction : public Engine::Component {
public:
    enum class OnboardingInteractionType : int32_t { CONTINUE = 0, CONTINUE_DELAYED = 1, STOP = 2 };

    static constexpr float kContinueDelay = 1.f;

    OnboardingInteractionType m_InteractionType = OnboardingInteractionType::CONTINUE;
    Engine::Ref<Engine::Collider> m_ThisCollider;  // the collider on this object when unset
    float m_WaitTime = 0;  // a delayed step's wait; kContinueDelay when not above 0
    // What ends the wait after a STOP step.
    OnboardingManager::CustomOnboardingTypes m_WaitFor = OnboardingManager::CustomOnboardingTypes::ANY_EVENT;
    // A loop: while the player has fewer than m_RepeatUntilCoins coins when this step is done,
    // the tutorial goes back to step m_RepeatFromStep instead of on (off when below 0).
    int32_t m_RepeatFromStep = -1;
    int32_t m_RepeatUntilCoins = 0;
    // What the tutorial overlay says while this step is the current one (or the last one done).
    std::string m_HintText;

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

inline constexpr auto kOnboardingInteractionTypeNames = Engine::MakeEnumNames<OnboardingInteraction::OnboardingInteractionType>(
    "onboarding step type", {{"CONTINUE", OnboardingInteraction::OnboardingInteractionType::CONTINUE},
                             {"CONTINUE_DELAYED", OnboardingInteraction::OnboardingInteractionType::CONTINUE_DELAYED},
                             {"STOP", OnboardingInteraction::OnboardingInteractionType::STOP}});

}  // namespace Tarvo::Tech

// Written by name ("CONTINUE_DELAYED") or by value.
template <>
struct Engine::FieldCodec<Tarvo::Tech::OnboardingInteraction::OnboardingInteractionType>
    : Engine::NamedEnumCodec<Tarvo::Tech::kOnboardingInteractionTypeNames> {};
