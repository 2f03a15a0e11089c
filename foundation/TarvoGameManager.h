#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/scene/Template.h"
#include "engine/services/HapticsService.h"
#include "foundation/GameConstant.h"
#include "foundation/ILevelConfig.h"
#include "foundation/PaletteSettings.h"
#include "foundation/SingletonInstance.h"

namespace Engine {
class Preferences;
}

namespace Tarvo::Tech {

// The persistent game manager: the player's level and the framework's coins, the sound and
// vibration switches, the current world and palette. After every scene load it reads the saved
// progress, picks the world and palette, announces the level start and builds the level.
// Member bodies are in TarvoGameManager.inl, instantiated by the concrete manager's source.
template <typename T>
class TarvoGameManager : public SingletonInstance<T> {
public:
    // Scene fields.
    int32_t overideLevelIndex = -1;  // -1, or the level number to build instead of the saved one
    int32_t loopLevelsFrom = 2;      // where play returns after the last level configuration
    std::shared_ptr<ILevelConfig> m_OverrideLevelConfig;
    GameConstant m_GameConstant;
    int32_t m_LoopWorldEvery = 20;
    std::optional<PaletteSettings> m_PaletteSettings;
    LevelConfigList m_LevelConfigs;  // entry k is level k + 1
    WorldTypes m_CurrentWorld{};

    Engine::Event<int> OnCoinUpdate;
    // The level's start and result, with its number and the level text ("Level"), for analytics.
    Engine::Event<int, const std::string&> OnLevelStart;
    Engine::Event<int, const std::string&, bool> OnLevelComplete;

    int CurrentLevelNumber() const { return m_CurrentLevelNumber; }
    void SetCurrentLevelNumber(int value);
    int CoinCount() const { return m_CointCount; }
    void SetCoinCount(int value);
    bool CanPlaySound() const { return canPlaySound; }
    void SetCanPlaySound(bool value);
    bool CanPlayHaptik() const { return canPlayHaptik; }
    void SetCanPlayHaptik(bool value);

    const std::shared_ptr<ILevelConfig>& LevelConfig() const { return m_CurrentLevelConfig; }
    const GameConstant& GetGameConstant() const { return m_GameConstant; }
    WorldTypes CurrentWorld() const { return m_CurrentWorld; }
    // Throws std::out_of_range when the game constant has no entry for the current world.
    const Palette& PaletteForCurrentWorld() const { return m_GameConstant.GetPaletteForWorld(m_CurrentWorld); }

    void LevelStart();
    void InitWorld();
    void LevelComplete(bool success);
    // A template of that zoning item type in the current world, drawn uniformly with the
    // runtime's Random; none when the list is empty. Throws when the world or type is missing.
    Engine::Template RandomObjectForZoningItem(const GameConstant& gameConstant, ZoningItemTypes zoningItemType);
    static int GetResolvedLevelNumber(int currentLevelNumber, int maxLevelNumber, int levelToLoopAfterMax) {
        return GameConstant::GetLoopingNumber(currentLevelNumber, maxLevelNumber, levelToLoopAfterMax);
    }
    // One vibration, when the switch is on and the device supports it.
    void PlayHaptic(Engine::HapticType type);
    void PlayTansientHaptic(float intensity, float sharpness);

    // Why the level fields cannot pick a level configuration, or empty when they can.
    std::string CheckLevelSettings() const;

    virtual void HandleSceneLoad() = 0;

    void Start() override;

protected:
    static int GetWorldIndex(int currentLevelNumber, int worldCount, int loopEvery);

    void OnSingletonAwake() override;
    void OnSingletonEnable() override;
    void OnSingletonDisable() override;
    void OnSceneLoaded(Engine::Scene& scene);
    void BuildLevel();

    bool canPlaySound = true;
    bool canPlayHaptik = true;
    int32_t m_CurrentLevelNumber = 1;
    int32_t m_CointCount = 0;
    std::shared_ptr<ILevelConfig> m_CurrentLevelConfig;

private:
    Engine::Preferences* Preferences() const;
    void SaveInt(const char* key, int value) const;
    void InitPalette();

    Engine::Subscription m_SceneLoaded;
};

}  // namespace Tarvo::Tech
