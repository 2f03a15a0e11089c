#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "platform/PrivacyPopup.h"

namespace Engine {
class GameObject;
class Runtime;
class Text;
}  // namespace Engine

namespace Salon {

// The privacy dialog as the player sees it, built from the engine's UI elements whenever the
// platform's PrivacyPopup shows one: a canvas above the game with a shade that takes every press
// behind it, the title, the text, both links, the cancel message once the player tried to leave,
// and the acknowledge button. Every text is a literal of a LocalizedLabel, so fitting, fonts and
// right-to-left order come from the label. While it shows, Escape (the back control) shows the
// cancel message and no key reaches the game; the fingers the game held end without a click.
class PrivacyPopupDialog : public Engine::System {
public:
    static constexpr const char* OBJECT_NAME = "PrivacyPopup";
    static constexpr const char* TITLE = "PrivacyPopupTitle";
    static constexpr const char* TEXT = "PrivacyPopupText";
    static constexpr const char* PRIVACY_POLICY_BUTTON = "PrivacyPopupPrivacyPolicy";
    static constexpr const char* TERMS_BUTTON = "PrivacyPopupTermsOfService";
    static constexpr const char* CANCEL_MESSAGE = "PrivacyPopupCancelMessage";
    static constexpr const char* ACKNOWLEDGE_BUTTON = "PrivacyPopupAcknowledge";
    static constexpr int SORT_ORDER = 900;  // above the game's canvases, below the cheat menu

    explicit PrivacyPopupDialog(Engine::Runtime& runtime);

    // A dialog covers the game: no stick, key or finger reaches it.
    bool Covers() const;

private:
    void OnShown(const Platform::PrivacyPopup::Dialog& dialog);
    void Build(const Platform::PrivacyPopup::Dialog& dialog);
    void Remove();

    Engine::Runtime& m_Runtime;
    std::vector<Engine::Subscription> m_Links;
    std::vector<Engine::Subscription> m_Buttons;
    Engine::Ref<Engine::GameObject> m_Root;
    Engine::Ref<Engine::Text> m_Cancel;
};

}  // namespace Salon
