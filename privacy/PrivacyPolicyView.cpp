/*
 * Shows the platform's privacy popup and turns its closing into consent. Show stores the callback
 * and the states, subscribes to the controller proxy, then configures and opens the popup through
 * the bridge. From there either OnPopupClosed grants the states or Fail reports an error; both
 * unsubscribe, remove the proxy and empty m_Completion before calling back. A filled m_Completion
 * marks a showing in progress.
 */
#include "privacy/PrivacyPolicyView.h"

#include <optional>
#include <string>

#include "core/Core.h"
#include "core/IApplicationMetadataService.h"
#include "core/ILocalizationService.h"
#include "engine/services/PlatformBridge.h"
#include "logging/Log.h"
#include "privacy/PrivacyPolicyViewConfigNode.h"
#include "privacy/PrivacyPolicyViewController.h"

namespace Vestra::Privacy {

namespace {

// Filled by position in the two functions below, so a change to the member order must be made in
// both.
struct Texts {
    std::string title, content, privacyLabel, termsLabel, acknowledgeLabel, cancelMessage;
};

Texts ConfiguredTexts(const PrivacyPolicyViewConfigNode& node) {
    return {node.popupTitleText,
            node.popupContentText,
            node.privacyPolicyButtonLabelText,
            node.termsOfServiceButtonLabelText,
            node.acknowledgeButtonLabelText,
            node.cancelMessageText};
}

Texts TranslatedTexts(const PrivacyPolicyViewConfigNode& node, Localization::ILocalizationService& localization) {
    return {localization.GetString(node.popupTitleKey),
            localization.GetString(node.popupContentKey),
            localization.GetString(node.privacyPolicyButtonLabelKey),
            localization.GetString(node.termsOfServiceButtonLabelKey),
            localization.GetString(node.acknowledgeButtonLabelKey),
            localization.GetString(node.cancelMessageKey)};
}

}  // namespace

void PrivacyPolicyView::Show(const std::vector<ConsentState>& states, ShowCallback done) {
    // A second ask is refused through its own callback; the showing in progress keeps its callback
    // and states.
    if (m_Completion) {
        done(ConsentViewResult::FromError(BUSY_ERROR));
        return;
    }
    Core* core = Core::Current();
    if (!core) {
        done(ConsentViewResult::FromError("The privacy policy view needs the framework, which is not running."));
        return;
    }
    // Stored only after the checks above, so a refused ask does not leave the view marked as
    // showing.
    m_Completion = std::move(done);
    m_States = states;
    auto& controller =
        core->NativeProxies().GetOrAddNativeProxy<PrivacyPolicyViewController>(PrivacyPolicyViewController::OBJECT_NAME);
    // Subscribed before the popup opens, so that an early close message is not missed.
    m_Closed = controller.PopupClosed.Subscribe([this] { OnPopupClosed(); });

    auto* metadata = Core::GetService<Metadata::IApplicationMetadataService>();
    const std::string privacyAddress = metadata ? metadata->GetPrivacyPolicyUrl() : std::string();
    const std::string termsAddress = metadata ? metadata->GetTermsOfServiceUrl() : std::string();
    const auto node = core->GetConfig().GetDeserializedPropertyTree<PrivacyPolicyViewConfigNode>();

    ::Engine::PlatformBridge* bridge = core->NativeProxies().Bridge();
    // Sent before the show call, so the pause setting is in place when the popup opens.
    if (bridge) bridge->CallStatic(POPUP_CLASS, CONFIGURE_METHOD, {node.pauseEngineWhenDisplayingPopup ? "true" : "false"});

    auto* localization = Core::GetService<Localization::ILocalizationService>();
    // Not fatal: the configured texts are used instead.
    if (!localization && node.useLocalizationModule) Log::Error(NO_LOCALIZATION_ERROR);
    const Texts texts =
        localization && node.useLocalizationModule ? TranslatedTexts(node, *localization) : ConfiguredTexts(node);
    // The popup takes its arguments by position, with the terms before the privacy policy for both
    // labels and addresses, while Texts holds the privacy label first. An empty optional, or no
    // bridge, counts as not shown.
    const std::optional<std::string> shown =
        bridge ? bridge->CallStatic(POPUP_CLASS, SHOW_METHOD,
                                    {texts.title, texts.content, texts.termsLabel, texts.privacyLabel,
                                     texts.acknowledgeLabel, termsAddress, privacyAddress, texts.cancelMessage})
               : std::nullopt;
    if (shown) return;
    // No dialog could ever report closing: fail the ask instead of waiting for ever.
    Fail(std::string("The privacy popup could not be shown: this platform has no '") + POPUP_CLASS + "'.");
}

void PrivacyPolicyView::Fail(const std::string& error) {
    Log::Error(error);
    m_Closed.Unsubscribe();
    if (Core* core = Core::Current())
        core->NativeProxies().RemoveNativeProxy<PrivacyPolicyViewController>(PrivacyPolicyViewController::OBJECT_NAME);
    // The callback is moved to a local and the member cleared first, so the view is already idle
    // if the callback asks again. The explicit nullptr matters because a moved-from std::function
    // has an unspecified state.
    ShowCallback done = std::move(m_Completion);
    m_Completion = nullptr;
    m_States.clear();
    done(ConsentViewResult::FromError(error));
}

void PrivacyPolicyView::OnPopupClosed() {
    if (!m_Completion) return;  // a second close message completes nothing more
    m_Closed.Unsubscribe();
    if (Core* core = Core::Current())
        core->NativeProxies().RemoveNativeProxy<PrivacyPolicyViewController>(PrivacyPolicyViewController::OBJECT_NAME);
    ShowCallback done = std::move(m_Completion);
    m_Completion = nullptr;
    // The states are taken out before the callback runs, so a new Show from inside it cannot mix
    // with them.
    std::vector<ConsentState> granted = std::move(m_States);
    // Closing counts as acceptance of everything asked: given Analytics and Profiling, both come
    // back Granted, whatever their status was before.
    for (ConsentState& state : granted) state.ConsentStatus = ConsentStatus::Granted;
    done(ConsentViewResult::FromStates(std::move(granted)));
}

}  // namespace Vestra::Privacy
