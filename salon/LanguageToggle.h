#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Vestra::Localization {
class ILocalizationService;
}

namespace Tarvo::Tech {

// The language switch of the settings: shows the active language by its own name, and a click on
// a button on the same object makes the next supported language active (kept as the player's
// choice). Every localized label follows at once; so does this one when the language changes
// elsewhere.
class LanguageToggle : public Engine::Component {
public:
    static constexpr const char* kNoLanguageKey = "settings_language";  // shown while no language is active

    Engine::Ref<Engine::Text> m_NameText;  // the first text under this object when unset

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Makes the language after the active one active, the first after the last.
    void Next();
    void ShowActiveLanguage();

private:
    static Vestra::Localization::ILocalizationService* Service();

    Engine::Subscription m_Click, m_LanguageChanged;
};

}  // namespace Tarvo::Tech
