#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/SingletonMB.h"

namespace Engine {
class Text;
}

namespace Tarvo::Tech {

class DBManager;

// The first-time tutorial: ordered steps on the floor, an arrow at the player's feet, progress
// saved under "ONBOARDING_STATE_KEY".
class OnboardingManager : public SingletonMB<OnboardingManager> {
public:
    static constexpr const char* ONBOARDING_STATE_KEY = "ONBOARDING_STATE_KEY";

    enum class CustomOnboardingTypes : int32_t {
        FIRST_COUNTER_INTERACTION = 0,
        UPGRADE_BUILDING_1_UNLOCK = 1,
        UPGRADE_BUILDING_2_UNLOCK = 2,
        // Repeatable: every customer the player serves at a chair; never recorded.
        CUSTOMER_SERVED = 3,
        // What a step that waits for any event names (never raised).
        ANY_EVENT = -1,
    };

    struct Payload {
        int32_t InteractionNumber = 0;
        bool InteractionStatus = true;
    };

    Engine::Ref<Engine::GameObject> m_PlayerBodyTransform;
    Engine::Ref<Engine::GameObject> m_OnboardingsPanel;
    Engine::Ref<Engine::GameObject> m_OnboardingArrow;
    // The overlay's line that names what to do; the first text under m_OnboardingsPanel when unset.
    Engine::Ref<Engine::Text> m_HintLabel;
    std::vector<Engine::Ref<Engine::GameObject>> m_OnboardingInteractions;
    Engine::Ref<::Tarvo::Tech::DBManager> m_DBManager;  // taken from TarvoSDK at creation when unset
    // The key of what is said once, after the tutorial, when the second upgrade building opens.
    std::string m_SecondBuildingHint;
    float m_LateHintSeconds = 6;

    // A game event happened; resumes a tutorial that waits for it, a one-off event once for good,
    // a repeatable one every time.
    void OnboardingCheck(CustomOnboardingTypes type);
    void InteractionComplete(bool nextInteractionStatus);
    void InteractionCompleteAfter(bool nextInteractionStatus, float waitTime);

    bool CanPoint() const { return m_CanPoint; }
    Engine::GameObject* ArrowTarget() const { return m_ArrowTarget.Get(); }
    Engine::GameObject* PlayerBody() const { return m_PlayerBodyTransform.Get(); }
    const Payload& CurrentState() const { return m_CurrentOnboardingState; }
    // Every step has been passed.
    bool IsFinished() const;
    // The event has already resumed the tutorial once (its preferences key is written).
    bool HasHappened(CustomOnboardingTypes type) const;
    // The key of what the overlay says now: the current step's hint, or while the tutorial waits
    // the hint of the step that started the wait; empty once finished.
    std::string CurrentHint() const;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

protected:
    bool m_CanPoint = false;
    Engine::Ref<Engine::GameObject> m_ArrowTarget;
    Payload m_CurrentOnboardingState;

private:
    static bool IsRepeatable(CustomOnboardingTypes type) { return type == CustomOnboardingTypes::CUSTOMER_SERVED; }
    // The step that began the current wait names `type` (or any event) as what ends it.
    bool WaitsFor(CustomOnboardingTypes type) const;
    // The wait just begun is for a named one-off event that has already been spent: no wait.
    bool AlreadyHappened() const;
    // The step after the current one, or the current step's loop start while its coin goal is unmet.
    int32_t NextStep() const;
    void ShowLateHint(const std::string& hint);
    Engine::Routine HideLateHintAfter(float seconds);
    void ShowCurrentStep();
    // The overlay and its hint line follow the steps: shown with a step, kept through a wait.
    void RefreshPanel();
    void CloseArrow();
    void Save();
    Engine::Routine CompleteAfter(bool nextInteractionStatus, float waitTime);

    Engine::RoutineHandle m_PendingCompletion;
    Engine::RoutineHandle m_LateHintRoutine;
    std::string m_LateHint;  // shown after the tutorial while not empty
    Engine::Subscription m_CanvasSwitched;  // the start screen covers the overlay until play begins
};

void to_json(nlohmann::json& j, const OnboardingManager::Payload& payload);
void from_json(const nlohmann::json& j, OnboardingManager::Payload& payload);

inline constexpr auto kCustomOnboardingTypeNames = Engine::MakeEnumNames<OnboardingManager::CustomOnboardingTypes>(
    "onboarding type",
    {{"FIRST_COUNTER_INTERACTION", OnboardingManager::CustomOnboardingTypes::FIRST_COUNTER_INTERACTION},
     {"UPGRADE_BUILDING_1_UNLOCK", OnboardingManager::CustomOnboardingTypes::UPGRADE_BUILDING_1_UNLOCK},
     {"UPGRADE_BUILDING_2_UNLOCK", OnboardingManager::CustomOnboardingTypes::UPGRADE_BUILDING_2_UNLOCK},
     {"CUSTOMER_SERVED", OnboardingManager::CustomOnboardingTypes::CUSTOMER_SERVED},
     {"ANY_EVENT", OnboardingManager::CustomOnboardingTypes::ANY_EVENT}},
    "UNKNOWN_ONBOARDING_TYPE");

}  // namespace Tarvo::Tech

// Written by name ("CUSTOMER_SERVED") or by value.
template <>
struct Engine::FieldCodec<Tarvo::Tech::OnboardingManager::CustomOnboardingTypes>
    : Engine::NamedEnumCodec<Tarvo::Tech::kCustomOnboardingTypeNames> {};
