/*
 * Keeps a selected index into a list of texts and mirrors it in a caption. Button clicks go
 * through SetValue, which clamps, redraws and then notifies; the other changes redraw without
 * notifying.
 */
#include "salon/LevelDropdown.h"

#include "engine/ui/Button.h"
#include "localization/LocalizedLabel.h"

namespace Tarvo::Tech {

void LevelDropdown::OnEnable() {
    // No end check is needed: at index 0 this asks for -1, which clamps back to 0 and counts as no
    // change.
    if (m_PreviousButton) m_Previous = m_PreviousButton->OnClick.Subscribe([this] { SetValue(m_Value - 1); });
    if (m_NextButton) m_Next = m_NextButton->OnClick.Subscribe([this] { SetValue(m_Value + 1); });
    RefreshShownValue();
}

void LevelDropdown::OnDisable() {
    m_Previous.Unsubscribe();
    m_Next.Unsubscribe();
}

int LevelDropdown::Clamp(int value) const {
    if (m_Options.empty() || value < 0) return 0;
    const int last = static_cast<int>(m_Options.size()) - 1;
    return value > last ? last : value;
}

void LevelDropdown::SetValue(int value) {
    const int clamped = Clamp(value);
    if (clamped == m_Value) return;
    SetValueWithoutNotify(clamped);
    // Sent last, so listeners already see the new value and caption.
    OnValueChanged.Invoke(m_Value);
}

void LevelDropdown::SetValueWithoutNotify(int value) {
    m_Value = Clamp(value);
    RefreshShownValue();
}

const std::string& LevelDropdown::SelectedText() const {
    // Static because the function returns a reference, which must stay valid when no option is
    // selected.
    static const std::string kNone;
    return m_Value >= 0 && m_Value < static_cast<int>(m_Options.size()) ? m_Options[static_cast<size_t>(m_Value)] : kNone;
}

void LevelDropdown::ClearOptions() {
    m_Options.clear();
    m_Value = 0;
    RefreshShownValue();
}

void LevelDropdown::AddOptions(const std::vector<std::string>& options) {
    // Appends and keeps the selected index; call ClearOptions first to replace the list.
    m_Options.insert(m_Options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void LevelDropdown::RefreshShownValue() {
    if (!m_CaptionText) return;
    if (m_Value == 0 && !m_FirstOptionKey.empty()) Vestra::Localization::LocalizedLabel::Show(*m_CaptionText, m_FirstOptionKey);
    else Vestra::Localization::LocalizedLabel::ShowLiteral(*m_CaptionText, SelectedText());
}

}  // namespace Tarvo::Tech
