#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "privacy/IConsentView.h"

namespace Vestra::Privacy {

// The consent view for the privacy policy, analytics, profiling and age (mask 23): the platform's
// privacy dialog ("com.quillon.privacy.PrivacyPopup") asks the player to acknowledge the policy and
// the terms; once it reports that it closed, every type the view was given is granted.
class PrivacyPolicyView : public IConsentView {
public:
    static constexpr ConsentType SUPPORTED = ConsentType::PrivacyPolicy | ConsentType::Analytics |
                                             ConsentType::Profiling | ConsentType::Over16YearsOld;
    static constexpr const char* BUSY_ERROR = "Can't show multiple consent screens at once";
    static constexpr const char* NO_LOCALIZATION_ERROR =
        "There is no Localization module in the project. Check your Privacy Policy View Config Node.";
    static constexpr const char* POPUP_CLASS = "com.quillon.privacy.PrivacyPopup";
    static constexpr const char* CONFIGURE_METHOD = "ConfigureTosAndPrivacyPolicyPopup";
    static constexpr const char* SHOW_METHOD = "ShowTosAndPrivacyPolicyPopup";

    ConsentType SupportedConsentTypes() const override { return SUPPORTED; }
    void Show(const std::vector<ConsentState>& states, ShowCallback done) override;

    bool IsShowing() const { return static_cast<bool>(m_Completion); }

private:
    void OnPopupClosed();
    void Fail(const std::string& error);

    ShowCallback m_Completion;  // the showing in progress
    std::vector<ConsentState> m_States;
    ::Engine::Subscription m_Closed;
};

}  // namespace Vestra::Privacy
