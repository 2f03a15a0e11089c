/*
 * Describes the salon's counter, cashier, stylists and stylist manager to the component registry,
 * so that they can be made and filled in from data. Each class is registered under a string name,
 * and its fields are then chained on, each pairing a string with a member pointer. A member that
 * data should set needs its own entry here, since nothing in this function finds members by
 * itself.
 */
#include "salon/CounterComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/services/Animator.h"
#include "idle_arcade/UnlockItemFields.h"
#include "salon/CashierController.h"
#include "salon/SalonCounter.h"
#include "salon/StylistController.h"
#include "salon/StylistsManager.h"

namespace Tarvo::Tech {

// Has to run before any scene file or template that uses these names is read.
void RegisterCounterComponents(Engine::ComponentRegistry& registry) {
    // The new registration goes through UnlockItemFields first, and the counter's own fields are
    // chained on to what that call returns.
    IdleArcade::UnlockItemFields(registry.Register<SalonCounter>("SalonCounter"))
        .Field<Engine::Ref<Engine::GameObject>>("CustomerInteractionPoint", &SalonCounter::CustomerInteractionPoint)
        .Field("m_MoneyPosition", &SalonCounter::m_MoneyPosition)
        .Field("m_MoneyObject", &SalonCounter::m_MoneyObject)
        .Field("m_BillPrefab", &SalonCounter::m_BillPrefab)
        .Field("m_CounterMoneyPlaceholders", &SalonCounter::m_CounterMoneyPlaceholders)
        .Field("m_PermanentCashierPrefab", &SalonCounter::m_PermanentCashierPrefab)
        .Field("m_CashierUpgradeZoneTransform", &SalonCounter::m_CashierUpgradeZoneTransform)
        .Field("m_PermanentCashierPlace", &SalonCounter::m_PermanentCashierPlace)
        .Field("m_PoolParent", &SalonCounter::m_PoolParent)
        .Field("m_QueueFormationDelta", &SalonCounter::m_QueueFormationDelta);
    registry.Register<CashierController>("CashierController")
        .Field("m_AIAgent", &CashierController::m_AIAgent)
        .Field("m_CashierAnimator", &CashierController::m_CashierAnimator);
    // The strings match the members letter for letter, including m_SissorsAnimator and
    // m_HaircutLookDirecton. Respelling a string cuts it off from data written with the old one.
    registry.Register<StylistController>("StylistController")
        .Field("m_StylistType", &StylistController::m_StylistType)
        .Field("m_AIAgent", &StylistController::m_AIAgent)
        .Field("m_StylistAnimator", &StylistController::m_StylistAnimator)
        .Field("m_SissorsAnimator", &StylistController::m_SissorsAnimator)
        .Field("m_SprayCans", &StylistController::m_SprayCans)
        .Field("m_StackParent", &StylistController::m_StackParent)
        .Field("m_ScissorsStackItem", &StylistController::m_ScissorsStackItem)
        .Field("m_PaintCanStackItem", &StylistController::m_PaintCanStackItem)
        .Field("m_HaircutLookDirecton", &StylistController::m_HaircutLookDirecton);
    registry.Register<StylistsManager>("StylistsManager")
        .Field("m_StylistONEPrefab", &StylistsManager::m_StylistONEPrefab)
        .Field("m_StylistTWOPrefab", &StylistsManager::m_StylistTWOPrefab)
        .Field("m_SpawnPointStylistOne", &StylistsManager::m_SpawnPointStylistOne)
        .Field("m_SpawnPointStylistTwo", &StylistsManager::m_SpawnPointStylistTwo);
}

}  // namespace Tarvo::Tech
