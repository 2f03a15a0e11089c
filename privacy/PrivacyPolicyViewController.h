#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vestra::Privacy {

// The receiver of the privacy dialog's close message on the scene object OBJECT_NAME, made
// through the native proxy registry.
class PrivacyPolicyViewController : public ::Engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "core_default_pp_tos_view";
    static constexpr const char* CLOSE_MESSAGE = "NativePopupClosed";

    void Awake() override;

    // The platform's message; its text means nothing.
    void NativePopupClosed(const std::string& text);

    ::Engine::Event<> PopupClosed;
};

}  // namespace Vestra::Privacy
