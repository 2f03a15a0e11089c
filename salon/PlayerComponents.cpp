/*
 * Binds text names to the player, stack and tutorial component types and to their members, so that
 * the registry can create and fill them from data. RegisterPlayerComponents makes one registration
 * per type and chains its fields onto it; the codec before it reads one stack configuration
 * record. The strings are what data refers to: a C++ member can be renamed freely if its string
 * stays, but a changed string no longer matches existing data.
 */
#include "salon/PlayerComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/services/Animator.h"
#include "engine/services/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/scene/RecordReader.h"
#include "idle_arcade/UnlockItemFields.h"
#include "salon/DustbinZone.h"
#include "salon/IRigidBod.h"
#include "salon/JoystickBasedMovementHandler.h"
#include "salon/OnboardingArrow.h"
#include "salon/OnboardingInteraction.h"
#include "salon/OnboardingManager.h"
#include "salon/PlayerController.h"
#include "salon/PlayerStackManager.h"
#include "salon/StackCounterZone.h"
#include "salon/StackItem.h"

// {"Service": "DYE", "StackItem": "StackItem_PaintCan"}
template <>
struct Engine::FieldCodec<Tarvo::Tech::PlayerStackManager::Config> {
    // This specialization has to stand before the code that binds m_StackConfigs, since C++
    // requires an explicit specialization to be declared before its first use.
    static constexpr const char* TypeName() { return "stack config"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::PlayerStackManager::Config& out, FieldContext& ctx) {
        // Each Key call ties a JSON key to a member of `out`, and the closing Read() supplies the
        // result that this codec returns.
        return RecordReader(j, "stack config", ctx).Key("Service", out.Service).Key("StackItem", out.StackItem).Read();
    }
};

namespace Tarvo::Tech {

void RegisterPlayerComponents(Engine::ComponentRegistry& registry) {
    // m_MovementHandler is set through a lambda instead of a member pointer, so its type is
    // spelled out. m_ScissorsAnimator and m_SissorsAnimator are two separate fields whose names
    // differ by one letter, so data that mixes them up fills the other one.
    registry.Register<PlayerController>("PlayerController")
        .Property<Engine::Ref<MovementHandler>>(
            "m_MovementHandler", [](PlayerController& p, Engine::Ref<MovementHandler> h) { p.m_MovementHandler = h; })
        .Field<int32_t>("m_ZoneTriggerLayer", &PlayerController::m_ZoneTriggerLayer)
        .Field("m_CurrentPlayerState", &PlayerController::m_CurrentPlayerState)
        .Field("m_PlayerAnimator", &PlayerController::m_PlayerAnimator)
        .Field("m_ScissorsAnimator", &PlayerController::m_ScissorsAnimator)
        .Field("m_PlayerStackManager", &PlayerController::m_PlayerStackManager)
        .Field("m_DyeingParticle", &PlayerController::m_DyeingParticle)
        .Field("m_SissorsAnimator", &PlayerController::m_SissorsAnimator)
        .Field("m_SprayCans", &PlayerController::m_SprayCans)
        .Field("m_AnimBlendSpeed", &PlayerController::m_AnimBlendSpeed)
        .Field("m_HaircutLookDirecton", &PlayerController::m_HaircutLookDirecton)
        .Field("m_WorkTurnSpeed", &PlayerController::m_WorkTurnSpeed);
    registry.Register<JoystickBasedMovementHandler>("JoystickBasedMovementHandler")
        .Field("m_MoveSpeed", &JoystickBasedMovementHandler::m_MoveSpeed)
        .Field("m_RotationSpeed", &JoystickBasedMovementHandler::m_RotationSpeed)
        .Field("m_JoyStick", &JoystickBasedMovementHandler::m_JoyStick)
        .Field("m_Agent", &JoystickBasedMovementHandler::m_Agent)
        .Field("m_IgnoreSwipeMagnitude", &JoystickBasedMovementHandler::m_IgnoreSwipeMagnitude);
    registry.Register<PlayerStackManager>("PlayerStackManager")
        .Field("m_StackConfigs", &PlayerStackManager::m_StackConfigs)
        .Field("m_StackItemsParent", &PlayerStackManager::m_StackItemsParent)
        .Field("m_PositionInStack", &PlayerStackManager::m_PositionInStack)
        .Field("m_ThrowInterval", &PlayerStackManager::m_ThrowInterval);
    // These two keys have no m_ prefix, as their members have none.
    registry.Register<StackItem>("StackItem")
        .Field("ServiceType", &StackItem::ServiceType)
        .Field("ItemCollider", &StackItem::ItemCollider);
    // UnlockItemFields takes the new registration and hands back one that the zone's own fields
    // chain onto. Registering the zone without this wrapper would lose whatever it adds;
    // DustbinZone uses it in the same way.
    IdleArcade::UnlockItemFields(registry.Register<StackCounterZone>("StackCounterZone"))
        .Field("m_CounterType", &StackCounterZone::m_CounterType)
        .Field("m_ModelAnimator", &StackCounterZone::m_ModelAnimator)
        .Field("m_RadialBarHolder", &StackCounterZone::m_RadialBarHolder)
        .Field("m_RadialFill", &StackCounterZone::m_RadialFill)
        .Field("m_SpawnPoint", &StackCounterZone::m_SpawnPoint)
        .Field("m_MaxTime", &StackCounterZone::m_MaxTime)
        .Field("m_OpenDelay", &StackCounterZone::m_OpenDelay);
    IdleArcade::UnlockItemFields(registry.Register<DustbinZone>("DustbinZone"))
        .Field("m_InsideLocation", &DustbinZone::m_InsideLocation)
        .Field("m_ModelTransform", &DustbinZone::m_ModelTransform);
    // Registered by name alone, with no fields to fill.
    registry.Register<IRigidBod>("IRigidBod");
    // The order of m_OnboardingInteractions is the order of the tutorial, and the saved progress
    // is an index into it, so inserting or moving a step changes where a stored game resumes.
    // m_DBManager is not bound here; Awake takes it from TarvoSDK.
    registry.Register<OnboardingManager>("OnboardingManager")
        .Field("m_PlayerBodyTransform", &OnboardingManager::m_PlayerBodyTransform)
        .Field("m_OnboardingsPanel", &OnboardingManager::m_OnboardingsPanel)
        .Field("m_OnboardingArrow", &OnboardingManager::m_OnboardingArrow)
        .Field("m_HintLabel", &OnboardingManager::m_HintLabel)
        .Field("m_OnboardingInteractions", &OnboardingManager::m_OnboardingInteractions)
        .Field("m_SecondBuildingHint", &OnboardingManager::m_SecondBuildingHint)
        .Field("m_LateHintSeconds", &OnboardingManager::m_LateHintSeconds);
    // m_RepeatFromStep is also an index into the manager's list: after a step is inserted at the
    // front, a loop back to step 2 has to name 3. m_WaitFor matters when the step completes with a
    // false status, as STOP does.
    registry.Register<OnboardingInteraction>("OnboardingInteraction")
        .Field("m_InteractionType", &OnboardingInteraction::m_InteractionType)
        .Field("m_ThisCollider", &OnboardingInteraction::m_ThisCollider)
        .Field("m_WaitTime", &OnboardingInteraction::m_WaitTime)
        .Field("m_WaitFor", &OnboardingInteraction::m_WaitFor)
        .Field("m_RepeatFromStep", &OnboardingInteraction::m_RepeatFromStep)
        .Field("m_RepeatUntilCoins", &OnboardingInteraction::m_RepeatUntilCoins)
        .Field("m_HintText", &OnboardingInteraction::m_HintText);
    // Start() looks up the manager when m_OnboardingManager is left unset.
    registry.Register<OnboardingArrow>("OnboardingArrow")
        .Field("m_OnboardingManager", &OnboardingArrow::m_OnboardingManager)
        .Field("m_TurnSpeed", &OnboardingArrow::m_TurnSpeed);
}

}  // namespace Tarvo::Tech
