#pragma once
#include "fixtures/TempDir.h"
#include "fixtures/TestEngine.h"
// One run of the salon for tests: a runtime on a data directory with the engine services the
// salon uses, and the registry TarvoSDK carrying DBManager, SettingsManager, HapticManager and
// CurrencyManager, started as the first scene starts them. A restart is a new SalonRun on the
// same directory; the old one ends without any save of its own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/services/AudioService.h"
#include "engine/services/CameraService.h"
#include "engine/services/HapticsService.h"
#include "engine/services/ParticleService.h"
#include "engine/services/ServiceComponents.h"
#include "engine/services/StorageService.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "foundation/DBManager.h"
#include "foundation/GameController.h"
#include "foundation/PaletteManager.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/HapticManager.h"
#include "idle_arcade/SettingsManager.h"
#include "salon/EventDelegateManager.h"
#include "salon/GameManager.h"
#include "salon/ParticleManager.h"
#include "salon/SalonComponents.h"
#include "salon/SoundManager.h"
#include "salon/TimeManager.h"
#include "localization/LocalizationComponents.h"

namespace SalonTesting {

using namespace Tarvo::Tech;

using Fixtures::TempDir;

class SalonRun {
public:
    // `content` holds scenes and templates written by the test; `data` the saves.
    SalonRun(const std::filesystem::path& data, const std::filesystem::path& content,
             const Engine::RuntimeSettings& settings = Fixtures::WorldSettings()) {
        m_Runtime = Fixtures::BuildRuntime(Engine::RuntimeConfig{.dataDirectory = data, .contentDirectory = content},
                                           settings);
        Engine::Runtime& rt = *m_Runtime;
        Engine::RegisterServiceComponents(rt.Components());
        Vestra::Localization::RegisterLocalizationComponents(rt.Components());
        RegisterSalonComponents(rt.Components());

        Engine::GameObject& sdk = rt.CreateGameObject("TarvoSDK");
        sdk.SetActive(false);  // the managers join before the registry wakes and starts them
        rt.CreateGameObject("DBManager", &sdk).AddComponent<DBManager>();
        rt.CreateGameObject("SettingsManager", &sdk).AddComponent<SettingsManager>();
        rt.CreateGameObject("HapticManager", &sdk).AddComponent<HapticManager>();
        rt.CreateGameObject("CurrencyManager", &sdk).AddComponent<CurrencyManager>();
        sdk.AddComponent<TarvoSDK>();
        sdk.SetActive(true);
    }
    ~SalonRun() {
        m_Runtime.reset();
    }
    SalonRun(const SalonRun&) = delete;
    SalonRun& operator=(const SalonRun&) = delete;

    Engine::Runtime& Runtime() { return *m_Runtime; }
    template <typename T>
    T& Manager() {
        return TarvoSDK::ExistingInstance()->GetManager<T>();
    }
    template <typename T>
    T& System() {
        return *m_Runtime->GetSystem<T>();
    }
    Engine::Preferences& Prefs() { return System<Engine::StorageService>().GetPreferences(); }
    // Steps until the game clock has advanced by `seconds` (the first frame included).
    void RunFor(double seconds) {
        const double end = m_Runtime->GetClock().Time() + seconds - 1e-6;
        while (m_Runtime->GetClock().Time() < end) m_Runtime->Step();
    }

private:
    std::unique_ptr<Engine::Runtime> m_Runtime;
};

// A data directory and a content directory that outlive a run, for restarts.
struct SalonDirs {
    TempDir data{"salon-data"};
    TempDir content{"salon-content"};
};

}  // namespace SalonTesting
