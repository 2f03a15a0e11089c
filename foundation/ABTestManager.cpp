/*
 * Turns the treatment text into a cohort and keeps the first non-empty text in the preferences.
 * Without a preferences store both entry points log a warning and carry on in memory.
 */
#include "foundation/ABTestManager.h"

#include "engine/base/Log.h"
#include "engine/services/StorageService.h"
#include "foundation/Constants.h"

namespace Tarvo::Tech {

namespace {

constexpr const char* TREATMENT_KEY = Constants::KEY_HIT_PERFECT_AB_TEST_TREATMENT;

Engine::Preferences* PreferencesStore(Engine::Runtime& runtime) {
    Engine::StorageService* storage = runtime.GetSystem<Engine::StorageService>();
    return storage ? &storage->GetPreferences() : nullptr;
}

}  // namespace

void ABTestManager::Initialize() {
    Engine::Preferences* prefs = PreferencesStore(GetRuntime());
    if (!prefs) Engine::Log::Warning("ABTestManager: no preferences store; treatment '{}' is not read", TREATMENT_KEY);
    std::string stored = prefs ? prefs->GetString(TREATMENT_KEY, "") : std::string();
    // Any non-empty text counts as assigned, even one that CohortFor does not recognise.
    m_IsCohortAssigned = !stored.empty();
    m_Cohort = CohortFor(stored);
}

void ABTestManager::SetTreatment(const std::string& value) {
    Engine::Preferences* prefs = PreferencesStore(GetRuntime());
    bool stored = prefs && !prefs->GetString(TREATMENT_KEY, "").empty();
    // The stored text is written once; a later value does not replace it.
    if (!stored && !value.empty()) {
        m_IsCohortAssigned = true;
        if (prefs) {
            prefs->SetString(TREATMENT_KEY, value);
            prefs->Save();
        } else {
            Engine::Log::Warning("ABTestManager: no preferences store; treatment '{}' is not saved", TREATMENT_KEY);
        }
    }
    m_Cohort = CohortFor(value);
    m_Treatment = value;
}

// Matching is exact: "C" gives Control, while "c" or an empty text gives m_DefaultCohort.
ABTestManager::Cohort ABTestManager::CohortFor(const std::string& treatment) const {
    if (treatment == "C") return Cohort::Control;
    if (treatment == "T1") return Cohort::T1;
    return m_DefaultCohort;
}

}  // namespace Tarvo::Tech
