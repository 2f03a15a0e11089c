#pragma once
#include <functional>
#include <vector>

#include "core/ConsentState.h"
#include "core/ConsentType.h"
#include "core/ConsentViewResult.h"

namespace Vestra::Privacy {

// A screen that asks the player about some consent types. A fresh one is made for every showing.
class IConsentView {
public:
    // Called once, on the main thread, possibly before Show returns.
    using ShowCallback = std::function<void(const ConsentViewResult&)>;

    virtual ~IConsentView() = default;
    // The mask of types this view can ask about.
    virtual ConsentType SupportedConsentTypes() const = 0;
    // Asks about the given states; the result holds the answers for exactly those types.
    virtual void Show(const std::vector<ConsentState>& states, ShowCallback done) = 0;
};

}  // namespace Vestra::Privacy
