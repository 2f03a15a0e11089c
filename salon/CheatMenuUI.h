#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/ILevelConfig.h"
#include "salon/LevelDropdown.h"

namespace Engine {
class Preferences;
}

namespace Tarvo::Tech {

// The hidden testing menu: pick a level configuration to remember as an override, forget it,
// or clear the framework's preferences.
class CheatMenuUI : public Engine::Component {
public:
    // Where the level configurations are shipped, under the content folder.
    static constexpr const char* kLevelsFolder = "resources/Tarvo/Levels";

    Engine::Ref<Engine::Text> m_EventLogger;
    Engine::Ref<LevelDropdown> m_LevelDropdown;
    LevelConfigList m_LevelConfigs;
    // The menu's buttons; each is optional.
    Engine::Ref<Engine::Button> m_OverrideButton;
    Engine::Ref<Engine::Button> m_ResetButton;
    Engine::Ref<Engine::Button> m_ClearButton;
    Engine::Ref<Engine::Button> m_CloseButton;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OverrideLevel();
    void ResetOverrideLevel();
    void ClearPreferences();
    void OnDropDownValueChange(int index);

    // Every level configuration of the content folder's levels folder, by file name.
    static LevelConfigList LoadLevelConfigs(Engine::Runtime& runtime);

private:
    Engine::Preferences* Preferences() const;
    // The message of `key` under the menu's title.
    void ShowMessage(std::string_view key, std::vector<std::string> parameters = {});

    Engine::Subscription m_Override, m_Reset, m_Clear, m_ValueChanged;
};

}  // namespace Tarvo::Tech
