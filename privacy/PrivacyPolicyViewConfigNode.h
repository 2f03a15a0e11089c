/*
 * Holds the settings that PrivacyPolicyView reads each time it shows the popup. The view picks one
 * whole set of texts, either the translated keys or the plain texts, and never mixes the two.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ConfigNode.h"
#include "core/LocalizedPrivacyPolicyUrls.h"
#include "core/PropertyReader.h"

namespace Vestra::Privacy {

// The privacy popup's configuration, the node "core.default_pp_screen": whether it pauses the
// game, and its texts as translation keys and as the texts used without translations.
struct PrivacyPolicyViewConfigNode : ConfigNode {
    static constexpr const char* Key = "core.default_pp_screen";
    static constexpr const char* DefaultNodeFileName = "Privacy Policy View Config Node";

    // Carried for older configurations; the addresses come from the application metadata.
    std::string termsOfServiceUrl;
    std::string privacyPolicyUrl;
    std::vector<Metadata::LocalizedPrivacyPolicyUrls> localizedUrls;
    int32_t companyIndex = 0;

    // Handed to the popup as the string "true" or "false" before each showing.
    bool pauseEngineWhenDisplayingPopup = true;
    // Takes effect only when a localization service exists. If this is true and there is none, the
    // view logs an error and uses the plain texts.
    bool useLocalizationModule = true;

    // Translation keys, looked up only when localization is both enabled and available.
    std::string popupTitleKey = "pp_popup_title";
    std::string popupContentKey = "pp_popup_contents_both";
    std::string privacyPolicyButtonLabelKey = "pp_privacy_policy_button_label";
    std::string termsOfServiceButtonLabelKey = "pp_tos_button_label";
    std::string acknowledgeButtonLabelKey = "pp_ack_button_label";
    std::string cancelMessageKey = "pp_cancel_label";

    // Plain texts, shown as they stand when localization is off or absent; with the defaults the
    // title then reads "Important Notice". Each one pairs with a key above, so a new text needs
    // both, plus a place in the view's two text functions.
    std::string popupTitleText = "Important Notice";
    std::string popupContentText = "I confirm I have read and accept the Privacy Policy and Terms of Service.";
    std::string privacyPolicyButtonLabelText = "Privacy Policy";
    std::string termsOfServiceButtonLabelText = "Terms of Service";
    std::string acknowledgeButtonLabelText = "Accept & Continue";
    std::string cancelMessageText = "You need to accept the privacy policy first.";

    // Names every field declared above; keep the list in step when adding, renaming or removing
    // one.
    VESTRA_PROPERTY_FIELDS(PrivacyPolicyViewConfigNode, termsOfServiceUrl, privacyPolicyUrl, localizedUrls,
                           companyIndex, pauseEngineWhenDisplayingPopup, useLocalizationModule, popupTitleKey,
                           popupContentKey, privacyPolicyButtonLabelKey, termsOfServiceButtonLabelKey,
                           acknowledgeButtonLabelKey, cancelMessageKey, popupTitleText, popupContentText,
                           privacyPolicyButtonLabelText, termsOfServiceButtonLabelText, acknowledgeButtonLabelText,
                           cancelMessageText)
};

}  // namespace Vestra::Privacy
