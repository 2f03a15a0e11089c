/*
 * Switches each listed object on or off by comparing its entry's cohort with the manager's current
 * one, and reads those entries from JSON.
 */
#include "foundation/ABTestBasedLifecycle.h"

#include "engine/core/GameObject.h"
#include "engine/scene/RecordReader.h"

namespace Tarvo::Tech {

void ABTestBasedLifecycle::OnEnable() {
    if (!m_WorkOnEnable) return;
    const ABTestManager::Cohort cohort = ABTestManager::Instance()->CurrentCohort();
    // With T1 current, T1 entries go active and Control entries inactive; empty references are
    // skipped.
    for (const Entry& e : m_Objects)
        if (e.Object) e.Object->SetActive(e.Cohort == cohort);
}

}  // namespace Tarvo::Tech

bool Engine::FieldCodec<Tarvo::Tech::ABTestBasedLifecycle::Entry>::Read(
    const nlohmann::json& j, Tarvo::Tech::ABTestBasedLifecycle::Entry& out, FieldContext& ctx) {
    using Cohort = Tarvo::Tech::ABTestManager::Cohort;
    static constexpr auto kCohortNames =
        MakeEnumNames<Cohort>("cohort", {{"Control", Cohort::Control}, {"T1", Cohort::T1}});
    // Filled locally, so a failed read leaves `out` unchanged.
    Tarvo::Tech::ABTestBasedLifecycle::Entry entry;
    if (!RecordReader(j, "entry", ctx).Key("Cohort", entry.Cohort, kCohortNames).Key("Object", entry.Object).Read())
        return false;
    out = std::move(entry);
    return true;
}
