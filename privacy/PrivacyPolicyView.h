#pragma once
#include "privacy/IConsentView.h"

namespace Vestra::Privacy {

// The consent view for the privacy policy, analytics, profiling and age (mask 23). On the desktop
// the platform settings' "consent.answer" decides: "granted" or "denied" answers at once, "ask"
// shows the ConsentDialog, whose Accept grants and Decline denies every type it was given.
class PrivacyPolicyView : public IConsentView {
public:
    static constexpr ConsentType SUPPORTED = ConsentType::PrivacyPolicy | ConsentType::Analytics |
                                             ConsentType::Profiling | ConsentType::Over16YearsOld;
    static constexpr const char* BUSY_ERROR = "Can't show multiple consent screens at once";

    ConsentType SupportedConsentTypes() const override { return SUPPORTED; }
    void Show(const std::vector<ConsentState>& states, ShowCallback done) override;

    bool IsShowing() const { return m_Showing; }

private:
    bool m_Showing = false;
};

}  // namespace Vestra::Privacy
