#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/System.h"
#include "platform/ConsentPromptSettings.h"

namespace Engine {
class Runtime;
}

namespace Platform {

// Desktop stand-in for the phone's privacy-policy dialog, registered with the platform bridge:
//   "com.quillon.privacy.PrivacyPopup"."ConfigureTosAndPrivacyPolicyPopup"(pause: "true"/"false")
//   "com.quillon.privacy.PrivacyPopup"."ShowTosAndPrivacyPolicyPopup"(title, description, terms
//       label, privacy label, acknowledge label, terms address, privacy address, cancel message)
// It keeps the dialog's state; whoever draws it (the window's dialog, a scenario, a test) calls
// Acknowledge(), Back() and the Open... links. Acknowledging sends "NativePopupClosed" to
// CLOSE_RECEIVER. While it shows with pausing configured, game time stands still (frames and
// messages go on). Main thread only.
class PrivacyPopup : public Engine::System {
public:
    static constexpr const char* CLASS_NAME = "com.quillon.privacy.PrivacyPopup";
    static constexpr const char* CONFIGURE_METHOD = "ConfigureTosAndPrivacyPolicyPopup";
    static constexpr const char* SHOW_METHOD = "ShowTosAndPrivacyPolicyPopup";
    static constexpr const char* CLOSE_RECEIVER = "core_default_pp_tos_view";
    static constexpr const char* CLOSE_MESSAGE = "NativePopupClosed";

    struct Dialog {
        std::string title;
        std::string description;
        std::string termsLabel;
        std::string privacyLabel;
        std::string acknowledgeLabel;
        std::string termsAddress;
        std::string privacyAddress;
        std::string cancelMessage;
        bool cancelShown = false;  // the player tried to leave without acknowledging
        bool pausesGame = false;
    };

    PrivacyPopup(Engine::Runtime& runtime, ConsentPromptSettings settings);
    ~PrivacyPopup() override;
    PrivacyPopup(const PrivacyPopup&) = delete;
    PrivacyPopup& operator=(const PrivacyPopup&) = delete;

    // The dialog on screen, or none.
    const std::optional<Dialog>& Current() const { return m_Dialog; }
    bool PausesOnShow() const { return m_Pause; }

    // The acknowledge button: closes the dialog and tells the receiver once. False when none shows.
    bool Acknowledge();
    // The back control: the dialog stays and shows its cancel message. False when none shows.
    bool Back();
    // The links, through the shared address opener. False when none shows or it was refused.
    bool OpenPrivacyPolicy();
    bool OpenTermsOfService();

    // Raised after the dialog appears or changes (the cancel message), and after it closes.
    Engine::Event<const Dialog&> Shown;
    Engine::Event<> Closed;

    struct Shared;

private:
    void Configure(bool pause);
    void Show(Dialog dialog);
    void HoldGameTime(bool held);
    bool Open(const std::string& address, const char* link);

    Engine::Runtime& m_Runtime;
    ConsentPromptSettings m_Settings;
    std::shared_ptr<Shared> m_Shared;
    bool m_Pause = false;
    bool m_HoldsGameTime = false;
    std::optional<Dialog> m_Dialog;
};

}  // namespace Platform
