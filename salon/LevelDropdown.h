#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/core/Component.h"

namespace Tarvo::Tech {

// A drop-down list of texts: the selected option shows in a caption; previous and next buttons
// step through the options.
class LevelDropdown : public Engine::Component {
public:
    std::vector<std::string> m_Options;
    // When set, the first option (no level) shows this key's text instead of its own.
    std::string m_FirstOptionKey;
    int m_Value = 0;
    Engine::Ref<Engine::Text> m_CaptionText;
    Engine::Ref<Engine::Button> m_PreviousButton;
    Engine::Ref<Engine::Button> m_NextButton;

    Engine::Event<int> OnValueChanged;

    void OnEnable() override;
    void OnDisable() override;

    int Value() const { return m_Value; }
    // Clamped to the options; notifies only on a change.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    const std::string& SelectedText() const;
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    void RefreshShownValue();

private:
    int Clamp(int value) const;
    Engine::Subscription m_Previous, m_Next;
};

}  // namespace Tarvo::Tech
