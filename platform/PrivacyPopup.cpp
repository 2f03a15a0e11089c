/*
 * Runs the privacy dialog that the game asks for through two methods on the platform bridge, one
 * to set pausing and one to show the texts. Show either acknowledges the dialog at once, when the
 * answer is Granted, or holds game time as configured and raises Shown for whoever draws it.
 * Acknowledge ends the dialog: it releases the clock, sends the close message and raises Closed.
 * Back leaves it open and brings up the cancel message.
 */
#include "platform/PrivacyPopup.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/services/PlatformBridge.h"
#include "platform/AddressOpener.h"

namespace Platform {

namespace {

const char* AnswerName(ConsentPromptSettings::Answer answer) {
    switch (answer) {
        case ConsentPromptSettings::Answer::Granted: return "granted";
        case ConsentPromptSettings::Answer::Denied: return "denied";
        case ConsentPromptSettings::Answer::Ask: break;
    }
    // Reached by Ask.
    return "ask";
}

}  // namespace

// What the bridge's methods reach: the stand-in while it lives.
struct PrivacyPopup::Shared {
    // Set to null by the destructor, so a bridge call arriving later finds no owner and returns an
    // empty text.
    PrivacyPopup* owner = nullptr;
};

PrivacyPopup::PrivacyPopup(Engine::Runtime& runtime, ConsentPromptSettings settings)
    : m_Runtime(runtime), m_Settings(settings), m_Shared(std::make_shared<Shared>()) {
    m_Shared->owner = this;
    auto* bridge = runtime.GetSystem<Engine::PlatformBridge>();
    if (!bridge) {
        Engine::Log::Warning("{}: no platform bridge to register with", CLASS_NAME);
        return;
    }
    // The registered functions hold this weak pointer instead of the popup itself, so they neither
    // keep it alive nor reach it once it is gone.
    std::weak_ptr<Shared> weak = m_Shared;
    bridge->RegisterStatic(CLASS_NAME, CONFIGURE_METHOD, [weak](const Engine::PlatformArgs& args) -> std::string {
        auto shared = weak.lock();
        if (!shared || !shared->owner) return {};
        if (args.size() != 1 || (args[0] != "true" && args[0] != "false")) {
            Engine::Log::Warning("{}.{}: expects one argument, \"true\" or \"false\"; pausing stays {}", CLASS_NAME,
                                 CONFIGURE_METHOD, shared->owner->m_Pause);
            return {};
        }
        shared->owner->Configure(args[0] == "true");
        return {};
    });
    bridge->RegisterStatic(CLASS_NAME, SHOW_METHOD, [weak](const Engine::PlatformArgs& args) -> std::string {
        auto shared = weak.lock();
        if (!shared || !shared->owner) return {};
        constexpr size_t kArguments = 8;
        // Checked before the arguments are indexed up to args[7].
        if (args.size() != kArguments) {
            Engine::Log::Warning("{}.{}: expects {} texts, was given {}; nothing is shown", CLASS_NAME, SHOW_METHOD,
                                 kArguments, args.size());
            return {};
        }
        shared->owner->Show({.title = args[0],
                             .description = args[1],
                             .termsLabel = args[2],
                             .privacyLabel = args[3],
                             .acknowledgeLabel = args[4],
                             .termsAddress = args[5],
                             .privacyAddress = args[6],
                             .cancelMessage = args[7]});
        return {};
    });
}

PrivacyPopup::~PrivacyPopup() { m_Shared->owner = nullptr; }

// Takes effect at the next Show; a dialog already open keeps its hold on game time.
void PrivacyPopup::Configure(bool pause) { m_Pause = pause; }

void PrivacyPopup::Show(Dialog dialog) {
    const auto answer = m_Settings.AnswerOr(ConsentPromptSettings::Answer::Granted);
    Engine::EventJournal::Note("privacy_popup", [&] {
        return nlohmann::json{{"title", dialog.title}, {"pause", m_Pause}, {"answer", AnswerName(answer)}};
    });
    if (m_Dialog) Engine::Log::Warning("{}: shown again while it shows; the new texts replace the old", CLASS_NAME);
    dialog.pausesGame = m_Pause;
    m_Dialog = std::move(dialog);
    if (answer == ConsentPromptSettings::Answer::Granted) {
        // Acknowledged before it was ever drawn: the game never stood still for it.
        Acknowledge();
        return;
    }
    // When a new dialog replaces one that paused and pausing is now off, this also releases the
    // earlier hold.
    HoldGameTime(m_Pause);
    // Set before Shown is raised, so the first drawing already has the cancel message. The dialog
    // still waits for Acknowledge.
    if (answer == ConsentPromptSettings::Answer::Denied) m_Dialog->cancelShown = true;
    Shown.Invoke(*m_Dialog);
}

bool PrivacyPopup::Acknowledge() {
    if (!m_Dialog) return false;
    // Cleared before the message and Closed go out, so a handler that acknowledges again gets
    // false and one that calls Show starts afresh.
    m_Dialog.reset();
    HoldGameTime(false);
    Engine::EventJournal::Note("privacy_popup_closed", [] { return nlohmann::json::object(); });
    if (auto* bridge = m_Runtime.GetSystem<Engine::PlatformBridge>())
        bridge->SendMessageFromPlatform(CLOSE_RECEIVER, CLOSE_MESSAGE);
    else
        m_Runtime.SendMessageToObject(CLOSE_RECEIVER, CLOSE_MESSAGE);
    Closed.Invoke();
    return true;
}

// Returns true when a dialog was there to take the key press, false when it was not.
bool PrivacyPopup::Back() {
    if (!m_Dialog) return false;
    Engine::EventJournal::Note("privacy_popup_back", [] { return nlohmann::json::object(); });
    m_Dialog->cancelShown = true;
    Shown.Invoke(*m_Dialog);
    return true;
}

bool PrivacyPopup::OpenPrivacyPolicy() { return m_Dialog && Open(m_Dialog->privacyAddress, "privacy policy"); }
bool PrivacyPopup::OpenTermsOfService() { return m_Dialog && Open(m_Dialog->termsAddress, "terms of service"); }

bool PrivacyPopup::Open(const std::string& address, const char* link) {
    auto* opener = m_Runtime.GetSystem<AddressOpener>();
    if (!opener) {
        Engine::Log::Warning("{}: no address opener to open the {} with", CLASS_NAME, link);
        return false;
    }
    return opener->Open(address);
}

void PrivacyPopup::HoldGameTime(bool held) {
    // The clock is told only about changes, so a release without a hold, as when Granted answers a
    // first Show, does not touch it.
    if (held == m_HoldsGameTime) return;
    m_HoldsGameTime = held;
    m_Runtime.GetClock().SetGameTimeHeld(held);
}

}  // namespace Platform
