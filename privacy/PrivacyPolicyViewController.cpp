/*
 * Turns the native dialog's close message into PopupClosed, once Awake has registered for it; the
 * text is ignored.
 */
#include "privacy/PrivacyPolicyViewController.h"

namespace Vestra::Privacy {

void PrivacyPolicyViewController::Awake() {
    RegisterMessage(CLOSE_MESSAGE, [this](const std::string& text) { NativePopupClosed(text); });
}

void PrivacyPolicyViewController::NativePopupClosed(const std::string&) {
    if (PopupClosed.HasSubscribers()) PopupClosed.Invoke();
}

}  // namespace Vestra::Privacy
