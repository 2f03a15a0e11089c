/*
 * Writes the current level number into a text once, at start. A later change of level is not
 * picked up until the component starts again.
 */
#include "screens/LevelNumberGUI.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "localization/LocalizedLabel.h"
#include "screens/LevelNumber.h"

namespace Tarvo::Tech {

void LevelNumberGUI::Start() {
    if (!m_Text) m_Text = Engine::RefTo(GetGameObject().GetComponent<Engine::Text>());
    if (!m_Text) {
        Engine::Log::Error("LevelNumberGUI '{}': no Text on the object and m_Text is unset", GetGameObject().Name());
        return;
    }
    const int level = CurrentLevelNumber(GetRuntime());
    auto* label = m_Text->GetGameObject().GetComponent<Vestra::Localization::LocalizedLabel>();
    // A label set to non-localized text is treated like no label: the number goes into the text
    // itself.
    if (label && !label->m_UseNonLocalizedText) label->SetParameterValue(0, std::to_string(level));
    else m_Text->m_Text = Fill(m_Text->m_Text, level);
}

std::string LevelNumberGUI::Fill(std::string text, int levelNumber) {
    const std::string number = std::to_string(levelNumber);
    // The search resumes after the inserted digits, so with level 12 "# / #" becomes "12 / 12".
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + number.size()))
        text.replace(at, 1, number);
    return text;
}

}  // namespace Tarvo::Tech
