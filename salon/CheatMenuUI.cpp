/*
 * Stores the name of a chosen level configuration in the preferences as an override, deletes it,
 * or deletes a fixed set of keys. Start loads the configurations and fills the selector with a "no
 * level" entry followed by their names, so selector index n stands for configuration n - 1. The
 * buttons are connected only while the component is enabled, and each change to the preferences is
 * saved at once.
 */
#include "salon/CheatMenuUI.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"
#include "engine/ui/Button.h"
#include "foundation/Constants.h"
#include "localization/LocalizedLabel.h"

namespace Tarvo::Tech {

namespace {
// ClearPreferences deletes just these keys, the level override among them; a new preference
// survives it unless its key is added here.
constexpr const char* kClearedKeys[] = {
    Constants::KEY_CAN_PLAY_HAPTIC, Constants::KEY_CAN_PLAY_SOUND,
    Constants::KEY_COIN_COUNT,      Constants::KEY_CURRENT_LEVEL_NULBER,
    Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER, Constants::KEY_PALETTE_INDEX,
    Constants::KEY_OVERRIDE_LEVEL_STRING,
};
}  // namespace

LevelConfigList CheatMenuUI::LoadLevelConfigs(Engine::Runtime& runtime) {
    LevelConfigList configs;
    const std::filesystem::path folder = runtime.Config().contentDirectory / kLevelsFolder;
    std::error_code ec;
    // Asked through an error code, so a missing folder gives an empty list instead of an
    // exception.
    if (!std::filesystem::is_directory(folder, ec)) return configs;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(std::string(kLevelsFolder) + "/" + entry.path().filename().string());
    // Directory iteration has no defined order, so sorting keeps the selector's entries in stable
    // places. The order is that of text: level10.json comes before level2.json.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        Engine::FieldContext ctx;
        ctx.runtime = &runtime;
        // A configuration that cannot be read is logged and left out, so the list holds no null
        // entries and Start can call Name() on each.
        if (auto config = ILevelConfig::Read(nlohmann::json(file), ctx)) configs.push_back(std::move(config));
        else Engine::Log::Error("CheatMenuUI: level configuration {} is skipped: {}", file, ctx.error);
    }
    return configs;
}

// Null when the runtime has no storage service, so callers check the result before use.
Engine::Preferences* CheatMenuUI::Preferences() const {
    auto* storage = GetRuntime().GetSystem<Engine::StorageService>();
    return storage ? &storage->GetPreferences() : nullptr;
}

void CheatMenuUI::Start() {
    m_LevelConfigs = LoadLevelConfigs(GetRuntime());
    if (!m_LevelDropdown) return;
    LevelDropdown& dropdown = *m_LevelDropdown;
    // Taken before ClearOptions empties the list, so that the entry set up with the menu returns
    // to index 0.
    const std::string none = dropdown.m_Options.empty() ? "None" : dropdown.m_Options.front();
    std::vector<std::string> names;
    for (const auto& config : m_LevelConfigs) names.push_back(config->Name());
    dropdown.ClearOptions();
    dropdown.AddOptions({none});
    dropdown.AddOptions(names);
    const std::string saved = Preferences() ? Preferences()->GetString(Constants::KEY_OVERRIDE_LEVEL_STRING) : "";
    auto it = std::find(names.begin(), names.end(), saved);
    // With the names A, B and C and B saved, the selector goes to 1 + 1 = 2. A saved name that
    // matches no configuration falls back to 0.
    dropdown.SetValueWithoutNotify(saved.empty() || it == names.end() ? 0 : 1 + static_cast<int>(it - names.begin()));
}

void CheatMenuUI::OnEnable() {
    if (m_OverrideButton) m_Override = m_OverrideButton->OnClick.Subscribe([this] { OverrideLevel(); });
    if (m_ResetButton) m_Reset = m_ResetButton->OnClick.Subscribe([this] { ResetOverrideLevel(); });
    if (m_ClearButton) m_Clear = m_ClearButton->OnClick.Subscribe([this] { ClearPreferences(); });
    if (m_LevelDropdown)
        m_ValueChanged = m_LevelDropdown->OnValueChanged.Subscribe([this](int index) { OnDropDownValueChange(index); });
}

void CheatMenuUI::OnDisable() {
    m_Override.Unsubscribe();
    m_Reset.Unsubscribe();
    m_Clear.Unsubscribe();
    m_ValueChanged.Unsubscribe();
}

void CheatMenuUI::ShowMessage(std::string_view key, std::vector<std::string> parameters) {
    if (m_EventLogger) Vestra::Localization::LocalizedLabel::Show(*m_EventLogger, key, std::move(parameters));
}

void CheatMenuUI::OverrideLevel() {
    const int index = m_LevelDropdown ? m_LevelDropdown->Value() : 0;
    // Index 0 is the "no level" entry, so three configurations allow 1 to 3. The check also
    // protects the index - 1 access below.
    if (index <= 0 || index > static_cast<int>(m_LevelConfigs.size())) {
        ShowMessage("cheat_select_level");
        return;
    }
    const std::string& name = m_LevelConfigs[static_cast<size_t>(index - 1)]->Name();
    if (Engine::Preferences* prefs = Preferences()) {
        prefs->SetString(Constants::KEY_OVERRIDE_LEVEL_STRING, name);
        prefs->Save();
    }
    ShowMessage("cheat_override_set", {name});
}

// Only the stored name is deleted; the selector stays on its current entry.
void CheatMenuUI::ResetOverrideLevel() {
    if (Engine::Preferences* prefs = Preferences()) {
        prefs->DeleteKey(Constants::KEY_OVERRIDE_LEVEL_STRING);
        prefs->Save();
    }
}

void CheatMenuUI::ClearPreferences() {
    if (Engine::Preferences* prefs = Preferences()) {
        for (const char* key : kClearedKeys) prefs->DeleteKey(key);
        prefs->Save();
    }
    ShowMessage("cheat_preferences_cleared");
}

void CheatMenuUI::OnDropDownValueChange(int /*index*/) {}

}  // namespace Tarvo::Tech
