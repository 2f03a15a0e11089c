#include "localization/LocalizedLabel.h"

#include "core/Core.h"
#include "core/ILocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Vestra::Localization {

// A first version that only looks the text up; fitting, fonts and reordering come with the
// label controller.

LocalizedLabel& LocalizedLabel::Show(::Engine::Text& text, std::string_view key, std::vector<std::string> parameters) {
    LocalizedLabel* label = text.GetGameObject().GetComponent<LocalizedLabel>();
    if (!label) label = &text.GetGameObject().AddComponent<LocalizedLabel>();
    label->SetText(key, std::move(parameters));
    return *label;
}

LocalizedLabel& LocalizedLabel::ShowLiteral(::Engine::Text& text, std::string_view literal, std::vector<std::string> parameters) {
    LocalizedLabel* label = text.GetGameObject().GetComponent<LocalizedLabel>();
    if (!label) label = &text.GetGameObject().AddComponent<LocalizedLabel>();
    label->SetNonLocalizedText(literal, std::move(parameters));
    return *label;
}

void LocalizedLabel::SetText(std::string_view key, std::vector<std::string> parameters) {
    m_UseNonLocalizedText = false;
    m_Key = std::string(key);
    m_Parameters = std::move(parameters);
    Refresh();
}

void LocalizedLabel::SetNonLocalizedText(std::string_view text, std::vector<std::string> parameters) {
    m_UseNonLocalizedText = true;
    m_NonLocalizedText = std::string(text);
    m_Parameters = std::move(parameters);
    Refresh();
}

void LocalizedLabel::SetParameters(std::vector<std::string> parameters) {
    m_Parameters = std::move(parameters);
    Refresh();
}

void LocalizedLabel::SetParameterValue(int index, std::string value) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= m_Parameters.size()) m_Parameters.resize(static_cast<size_t>(index) + 1);
    m_Parameters[static_cast<size_t>(index)] = std::move(value);
    Refresh();
}

void LocalizedLabel::MarkDirty() { Refresh(); }

void LocalizedLabel::Awake() { m_Label = ::Engine::RefTo(GetGameObject().GetComponent<::Engine::Text>()); }

void LocalizedLabel::OnEnable() { Refresh(); }

void LocalizedLabel::OnDisable() {}

void LocalizedLabel::Refresh() {
    ::Engine::Text* text = m_Label.Get();
    if (!text) return;
    if (m_UseNonLocalizedText) {
        text->m_Text = m_NonLocalizedText;
        return;
    }
    ILocalizationService* service = Core::GetService<ILocalizationService>();
    text->m_Text = service ? service->GetStringFormat(m_Key, m_Parameters) : m_Key;
}

}  // namespace Vestra::Localization
