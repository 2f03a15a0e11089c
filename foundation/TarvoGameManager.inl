#pragma once
// Member bodies of TarvoGameManager<T>; included once, by the concrete manager's source file.
#include <exception>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/DisplaySettings.h"
#include "engine/services/StorageService.h"
#include "foundation/Constants.h"
#include "foundation/PaletteManager.h"
#include "foundation/TarvoGameManager.h"

namespace Tarvo::Tech {

namespace GameManagerDetail {
inline constexpr const char* LEVEL_TEXT = "Level";
}

template <typename T>
Engine::Preferences* TarvoGameManager<T>::Preferences() const {
    auto* storage = this->GetRuntime().template GetSystem<Engine::StorageService>();
    return storage ? &storage->GetPreferences() : nullptr;
}

template <typename T>
void TarvoGameManager<T>::SaveInt(const char* key, int value) const {
    if (Engine::Preferences* prefs = Preferences()) {
        prefs->SetInt(key, value);
        prefs->Save();
    }
}

template <typename T>
void TarvoGameManager<T>::SetCurrentLevelNumber(int value) {
    m_CurrentLevelNumber = value;
    SaveInt(Constants::KEY_CURRENT_LEVEL_NULBER, value);
}

template <typename T>
void TarvoGameManager<T>::SetCoinCount(int value) {
    m_CointCount = value;
    if (OnCoinUpdate.HasSubscribers()) OnCoinUpdate.Invoke(value);
    SaveInt(Constants::KEY_COIN_COUNT, value);
}

template <typename T>
void TarvoGameManager<T>::SetCanPlaySound(bool value) {
    SaveInt(Constants::KEY_CAN_PLAY_SOUND, value ? 1 : 0);
    canPlaySound = value;
}

template <typename T>
void TarvoGameManager<T>::SetCanPlayHaptik(bool value) {
    SaveInt(Constants::KEY_CAN_PLAY_HAPTIC, value ? 1 : 0);
    canPlayHaptik = value;
}

template <typename T>
void TarvoGameManager<T>::OnSingletonAwake() {
    SingletonInstance<T>::OnSingletonAwake();
    const std::string& name = this->GetGameObject().Name();
    if (Engine::Preferences* prefs = Preferences()) {
        canPlayHaptik = prefs->GetInt(Constants::KEY_CAN_PLAY_HAPTIC, 1) == 1;
        canPlaySound = prefs->GetInt(Constants::KEY_CAN_PLAY_SOUND, 1) == 1;
        // A manager made on demand mid-scene knows the saved progress before the next scene load.
        m_CurrentLevelNumber = prefs->GetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 1);
        m_CointCount = prefs->GetInt(Constants::KEY_COIN_COUNT, 0);
    } else {
        Engine::Log::Warning("{}: the runtime has no storage service; progress and switches are not saved", name);
    }
    try {
        m_GameConstant.InitGameDB(m_PaletteSettings ? &*m_PaletteSettings : nullptr);
    } catch (const std::exception& e) {
        Engine::Log::Error("{}: {}", name, e.what());
    }
    if (std::string problem = CheckLevelSettings(); !problem.empty())
        Engine::Log::Error("{}: level settings rejected, no level will be built: {}", name, problem);
}

template <typename T>
void TarvoGameManager<T>::OnSingletonEnable() {
    m_SceneLoaded = this->GetRuntime().Scenes().SceneLoaded.Subscribe([this](Engine::Scene& scene) { OnSceneLoaded(scene); });
}

template <typename T>
void TarvoGameManager<T>::OnSingletonDisable() {
    m_SceneLoaded.Unsubscribe();
}

template <typename T>
void TarvoGameManager<T>::Start() {
    if (!this->IsKeptInstance()) return;
    // The front-end paces frames by this; without the setting the platform default stays.
    if (auto* display = this->GetRuntime().template GetSystem<Engine::DisplaySettings>())
        display->SetTargetFrameRate(display->RefreshRate());
}

template <typename T>
void TarvoGameManager<T>::OnSceneLoaded(Engine::Scene&) {
    if (Engine::Preferences* prefs = Preferences()) {
        m_CurrentLevelNumber = prefs->GetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 1);
        m_CointCount = prefs->GetInt(Constants::KEY_COIN_COUNT, 0);
    }
    if (m_GameConstant.UseWorldSystem) {
        InitWorld();
        InitPalette();
    } else if (m_GameConstant.UseStandardPalette) {
        InitPalette();
    }
    LevelStart();
    try {
        BuildLevel();
    } catch (const std::exception& e) {
        Engine::Log::Error("{}: level {} not built: {}", this->GetGameObject().Name(), m_CurrentLevelNumber, e.what());
    }
    HandleSceneLoad();
}

template <typename T>
void TarvoGameManager<T>::InitPalette() {
    // Scenes without a palette manager (the splash) keep their look.
    PaletteManager* palettes = PaletteManager::Instance();
    if (!palettes) return;
    try {
        palettes->Init(m_GameConstant, m_PaletteSettings ? &*m_PaletteSettings : nullptr);
    } catch (const std::exception& e) {
        Engine::Log::Error("{}: palette not applied: {}", this->GetGameObject().Name(), e.what());
    }
}

template <typename T>
void TarvoGameManager<T>::LevelStart() {
    OnLevelStart.Invoke(m_CurrentLevelNumber, GameManagerDetail::LEVEL_TEXT);
}

template <typename T>
void TarvoGameManager<T>::InitWorld() {
    if (m_GameConstant.OverrideWorldIndex != -1) m_CurrentWorld = static_cast<WorldTypes>(m_GameConstant.OverrideWorldIndex);
    else m_CurrentWorld = static_cast<WorldTypes>(GetWorldIndex(m_CurrentLevelNumber, WORLD_TYPES_NAMED_COUNT, m_LoopWorldEvery));
}

template <typename T>
void TarvoGameManager<T>::LevelComplete(bool success) {
    const int level = m_CurrentLevelNumber;
    OnLevelComplete.Invoke(level, GameManagerDetail::LEVEL_TEXT, success);
    if (success) SetCurrentLevelNumber(level + 1);
    SaveInt(Constants::KEY_COIN_COUNT, m_CointCount);
}

template <typename T>
Engine::Template TarvoGameManager<T>::RandomObjectForZoningItem(const GameConstant& gameConstant,
                                                                ZoningItemTypes zoningItemType) {
    if (gameConstant.OverrideWorldIndex != -1) m_CurrentWorld = static_cast<WorldTypes>(gameConstant.OverrideWorldIndex);
    const auto& items = gameConstant.GetProbableZoningItemsFor(m_CurrentWorld, zoningItemType);
    if (items.empty()) {
        Engine::Log::Warning("{}: world {} has no templates for zoning item type {}", gameConstant.Source,
                             static_cast<int32_t>(m_CurrentWorld), static_cast<int32_t>(zoningItemType));
        return {};
    }
    return items[static_cast<size_t>(this->GetRuntime().GetRandom().Range(0, static_cast<int>(items.size())))];
}

template <typename T>
void TarvoGameManager<T>::PlayHaptic(Engine::HapticType type) {
    if (!canPlayHaptik) return;
    auto* haptics = this->GetRuntime().template GetSystem<Engine::HapticsService>();
    if (haptics && haptics->SupportsHaptics()) haptics->Play(type);
}

template <typename T>
void TarvoGameManager<T>::PlayTansientHaptic(float intensity, float sharpness) {
    if (!canPlayHaptik) return;
    auto* haptics = this->GetRuntime().template GetSystem<Engine::HapticsService>();
    if (haptics && haptics->SupportsHaptics()) haptics->PlayTransient(intensity, sharpness);
}

template <typename T>
int TarvoGameManager<T>::GetWorldIndex(int currentLevelNumber, int worldCount, int loopEvery) {
    // Wide arithmetic: no level number can overflow the quotient.
    const int64_t q = loopEvery == 0 ? 0 : (static_cast<int64_t>(currentLevelNumber) - 1) / loopEvery;
    return static_cast<int>(worldCount == 0 ? q : q % worldCount);
}

template <typename T>
std::string TarvoGameManager<T>::CheckLevelSettings() const {
    const size_t count = m_LevelConfigs.size();
    if (overideLevelIndex != -1 && overideLevelIndex < 1)
        return "overideLevelIndex is " + std::to_string(overideLevelIndex) + "; it must be -1 or a level number from 1";
    if (overideLevelIndex != -1 && count == 0)
        return "overideLevelIndex is " + std::to_string(overideLevelIndex) + " but m_LevelConfigs is empty";
    if (count > 0 && (loopLevelsFrom < 1 || static_cast<size_t>(loopLevelsFrom) > count))
        return "loopLevelsFrom is " + std::to_string(loopLevelsFrom) + "; it must be 1 to " + std::to_string(count) +
               ", the number of level configurations";
    return {};
}

template <typename T>
void TarvoGameManager<T>::BuildLevel() {
    const std::string& name = this->GetGameObject().Name();
    if (overideLevelIndex == -1) {
        if (m_OverrideLevelConfig) {
            m_CurrentLevelConfig = m_OverrideLevelConfig;
            m_CurrentLevelConfig->BuildLevel(m_GameConstant);
            return;
        }
        if (m_LevelConfigs.empty()) {
            if (m_CurrentLevelConfig) m_CurrentLevelConfig->BuildLevel(m_GameConstant);
            return;
        }
    }
    if (std::string problem = CheckLevelSettings(); !problem.empty()) {
        Engine::Log::Error("{}: no level is built: {}", name, problem);
        return;
    }
    if (overideLevelIndex != -1) m_CurrentLevelNumber = overideLevelIndex;
    const int count = static_cast<int>(m_LevelConfigs.size());
    const int n = GetResolvedLevelNumber(m_CurrentLevelNumber, count, loopLevelsFrom);
    if (n < 1 || n > count) {
        Engine::Log::Error("{}: level {} has no level configuration (there are {})", name, m_CurrentLevelNumber, count);
        return;
    }
    m_CurrentLevelConfig = m_LevelConfigs[static_cast<size_t>(n - 1)];
    if (m_CurrentLevelConfig) m_CurrentLevelConfig->BuildLevel(m_GameConstant);
}

}  // namespace Tarvo::Tech
