/*
 * Lists the shared fields of unlock items and unlock triggers once, so that each concrete class
 * adds only its own. The helpers take a registration builder, add the common fields and hand a
 * builder back, so further Field calls can follow. Each helper has an overload for a named builder
 * and one for a temporary.
 */
#pragma once
#include "engine/core/ComponentRegistry.h"
#include "idle_arcade/IUnlockItem.h"
#include "idle_arcade/IUnlockTrigger.h"
#include "idle_arcade/IZoneItem.h"
#include "idle_arcade/UnlockUI.h"
#include "idle_arcade/ZoneCollider.h"

// The scene-file fields of the unlock bases, for registering any class built on them:
//   UnlockItemFields(registry.Register<SalonChair>("SalonChair")).Field("m_ServiceTime", ...);
namespace Tarvo::Tech::IdleArcade {

// T must be a complete type with these members accessible, since the pointers to them are formed
// here.
template <typename T>
Engine::ComponentRegistry::Builder<T>& UnlockItemFields(Engine::ComponentRegistry::Builder<T>& b) {
    // Builder<T> depends on T, so the word template is needed for the compiler to read the < after
    // Field as the start of an argument list.
    b.template Field<int32_t>("ItemId", &T::ItemId)
        .template Field<Engine::Ref<IUnlockTrigger>>("UnlockTrigger", &T::UnlockTrigger)
        .template Field<Engine::Ref<UnlockUI>>("UnlockUI", &T::UnlockUI)
        .template Field<Engine::Ref<Engine::GameObject>>("DisplayObject", &T::DisplayObject)
        .template Field<IUnlockItem::State>("m_CurrentState", &T::m_CurrentState)
        .template Field<std::vector<Engine::Ref<IUnlockItem>>>("DependentItemsToNotifyOnUnlock",
                                                              &T::DependentItemsToNotifyOnUnlock)
        .template Field<std::vector<Engine::Ref<IZoneItem>>>("ZoneItems", &T::ZoneItems)
        .template Field<bool>("ZoneManualUnlock", &T::ZoneManualUnlock)
        .template Field<float>("m_RevealDuration", &T::m_RevealDuration);
    // For a T not derived from IZoneItem this branch is discarded at compile time, so such a class
    // needs no m_ZoneCollider.
    if constexpr (std::is_base_of_v<IZoneItem, T>)
        b.template Field<Engine::Ref<ZoneCollider>>("m_ZoneCollider", &T::m_ZoneCollider);
    return b;
}

// Returns by value, so the result does not refer to a temporary that dies with the caller's
// statement.
template <typename T>
Engine::ComponentRegistry::Builder<T> UnlockItemFields(Engine::ComponentRegistry::Builder<T>&& b) {
    // A named parameter is an lvalue, so this calls the overload above and not itself.
    return UnlockItemFields(b);
}

template <typename T>
Engine::ComponentRegistry::Builder<T>& UnlockTriggerFields(Engine::ComponentRegistry::Builder<T>& b) {
    return b.template Field<std::vector<Engine::Ref<IUnlockItem>>>("ItemsToUnlock", &T::ItemsToUnlock)
        .template Field<int32_t>("ItemId", &T::ItemId)
        .template Field<Engine::Ref<UnlockUI>>("UnlockUI", &T::UnlockUI)
        .template Field<int32_t>("BaseUnlockCost", &T::BaseUnlockCost);
}
template <typename T>
Engine::ComponentRegistry::Builder<T> UnlockTriggerFields(Engine::ComponentRegistry::Builder<T>&& b) {
    return UnlockTriggerFields(b);
}

}  // namespace Tarvo::Tech::IdleArcade
