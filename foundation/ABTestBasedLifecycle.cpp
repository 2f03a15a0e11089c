/*
 * Switches a list of objects on or off by the player's A/B cohort, and reads the entries of that
 * list from JSON.
 */
#include "foundation/ABTestBasedLifecycle.h"

#include <array>

#include "engine/core/GameObject.h"
#include "foundation/AssetReader.h"

namespace Tarvo::Tech {

void ABTestBasedLifecycle::OnEnable() {
    if (!m_WorkOnEnable) return;
    const ABTestManager::Cohort cohort = ABTestManager::Instance()->CurrentCohort();
    // Entries apply in order, so for an object listed twice the last entry decides.
    for (const Entry& e : m_Objects)
        if (e.Object) e.Object->SetActive(e.Cohort == cohort);
}

}  // namespace Tarvo::Tech

bool Engine::FieldCodec<Tarvo::Tech::ABTestBasedLifecycle::Entry>::Read(
    const nlohmann::json& j, Tarvo::Tech::ABTestBasedLifecycle::Entry& out, FieldContext& ctx) {
    using Cohort = Tarvo::Tech::ABTestManager::Cohort;
    static constexpr std::array<Tarvo::Tech::EnumName<Cohort>, 2> names{{{"Control", Cohort::Control}, {"T1", Cohort::T1}}};
    Tarvo::Tech::AssetReader r(j, "entry", ctx);
    Tarvo::Tech::ABTestBasedLifecycle::Entry entry;
    if (!r.Expect({"Cohort", "Object"}) || !r.ReadEnum("Cohort", entry.Cohort, names) || !r.Read("Object", entry.Object))
        return false;
    // Assigned only once every field has been read, so a failed read leaves the caller's entry
    // unchanged.
    out = std::move(entry);
    return true;
}
