#pragma once
#include "privacy/IConsentView.h"

namespace Vestra::Privacy {

// The AdvertisingIdentifier status follows the device's setting, so there is nothing to ask: the
// view answers at once with the states it was given.
class AdvertisingIdentifierConsentView : public IConsentView {
public:
    ConsentType SupportedConsentTypes() const override { return ConsentType::AdvertisingIdentifier; }
    void Show(const std::vector<ConsentState>& states, ShowCallback done) override {
        done(ConsentViewResult::FromStates(states));
    }
};

}  // namespace Vestra::Privacy
