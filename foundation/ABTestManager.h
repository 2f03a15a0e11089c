/*
 * Keeps the cohort in memory so that reading it does not touch storage; Initialize and
 * SetTreatment compute it.
 */
#pragma once
#include <string>

#include "foundation/SingletonInstance.h"

namespace Tarvo::Tech {

// The player's A/B cohort, fixed from the treatment stored on the device.
class ABTestManager : public SingletonInstance<ABTestManager> {
public:
    // Data may give a cohort by number, so these values must stay fixed.
    enum class Cohort { Control = 0, T1 = 1 };

    void Initialize();
    const std::string& Treatment() const { return m_Treatment; }
    void SetTreatment(const std::string& value);
    Cohort CurrentCohort() const { return m_Cohort; }
    bool IsCohortAssigned() const { return m_IsCohortAssigned; }

    // Set it before Initialize or SetTreatment, which read it.
    Cohort m_DefaultCohort = Cohort::T1;

private:
    Cohort CohortFor(const std::string& treatment) const;

    bool m_IsCohortAssigned = false;
    std::string m_Treatment;
    Cohort m_Cohort = Cohort::Control;
};

}  // namespace Tarvo::Tech
