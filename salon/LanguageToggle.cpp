/*
 * Cycles the active language on a click and shows its name in a text. The localization service
 * owns the language; this component keeps no copy and asks the service again on each click and
 * redraw. Subscriptions last from OnEnable to OnDisable.
 */
#include "salon/LanguageToggle.h"

#include <algorithm>
#include <vector>

#include "core/Core.h"
#include "core/ILocalizationService.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "localization/LocalizedLabel.h"

namespace Tarvo::Tech {

using Vestra::Localization::ILanguage;
using Vestra::Localization::ILocalizationService;
using Vestra::Localization::LocalizedLabel;

ILocalizationService* LanguageToggle::Service() { return Vestra::Core::GetService<ILocalizationService>(); }

void LanguageToggle::Awake() {
    if (!m_NameText) m_NameText = Engine::RefTo(GetGameObject().GetComponentInChildren<Engine::Text>(true));
}

void LanguageToggle::OnEnable() {
    if (auto* button = GetGameObject().GetComponent<Engine::Button>())
        m_Click = button->OnClick.Subscribe([this] { Next(); });
    if (ILocalizationService* service = Service())
        m_LanguageChanged = service->LanguageChanged.Subscribe([this](const ILanguage&) { ShowActiveLanguage(); });
    // Catches up with a language change made while this object was disabled and not subscribed.
    ShowActiveLanguage();
}

void LanguageToggle::OnDisable() {
    m_Click.Unsubscribe();
    m_LanguageChanged.Unsubscribe();
}

void LanguageToggle::Next() {
    ILocalizationService* service = Service();
    if (!service) {
        Engine::Log::Warning("LanguageToggle '{}': no localization service; the language stays", GetGameObject().Name());
        return;
    }
    const std::vector<const ILanguage*> languages = service->GetAllLanguages();
    if (languages.empty()) return;
    // Compares pointers, so the active language is found only if the service lists that same
    // object.
    const auto at = std::find(languages.begin(), languages.end(), service->ActiveLanguage());
    // Wraps around: with three languages, index 2 gives 3 % 3 = 0. An active language that is null
    // or not listed also leads to the first one.
    const size_t next = at == languages.end() ? 0 : static_cast<size_t>(at - languages.begin() + 1) % languages.size();
    service->SetActiveLanguage(languages[next]);
    ShowActiveLanguage();
}

void LanguageToggle::ShowActiveLanguage() {
    Engine::Text* text = m_NameText.Get();
    if (!text) return;
    ILocalizationService* service = Service();
    const ILanguage* active = service ? service->ActiveLanguage() : nullptr;
    // A language's own name is finished text and is shown as it is; only the fallback is a key to
    // look up.
    if (active) LocalizedLabel::ShowLiteral(*text, active->TranslatedName());
    else LocalizedLabel::Show(*text, kNoLanguageKey);
}

}  // namespace Tarvo::Tech
