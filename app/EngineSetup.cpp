#include "app/EngineSetup.h"

#include "app/GameComponents.h"
#include "app/Paths.h"
#include "app/PublisherModules.h"
#include "engine/base/Log.h"

#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/AudioService.h"
#include "engine/services/CameraService.h"
#include "engine/services/DisplaySettings.h"
#include "engine/services/HapticsService.h"
#include "engine/services/MaterialLibrary.h"
#include "engine/services/ParticleService.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/StorageService.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "core/MainThreadDispatcher.h"
#include "platform/AdvertDisplay.h"
#include "platform/AnalyticsStore.h"
#include "platform/FacebookSdk.h"
#include "platform/GameAnalytics.h"
#include "platform/NativeFirebaseAnalytics.h"
#include "platform/NativeFirebaseRemoteConfig.h"
#include "platform/PlatformSettings.h"

namespace Salon {

std::unique_ptr<Engine::Runtime> CreateEngine(Engine::RuntimeConfig config, std::string& error,
                                             const nlohmann::json& platformOverrides) {
    auto runtime = std::make_unique<Engine::Runtime>(std::move(config));
    Engine::Runtime& rt = *runtime;
    if (!Engine::SceneLoader::Install(rt)) {
        error = "the build list " + (rt.Config().contentDirectory / "scenes/build.json").string() + " is unreadable";
        return nullptr;
    }
    // Systems run in this order within each phase of the frame.
    rt.AddSystem<Engine::StorageService>(rt);
    rt.AddSystem<Engine::PlatformBridge>(rt);
    rt.AddSystem<Vestra::MainThreadDispatcher>();  // work the publisher modules hand to the main thread
    rt.AddSystem<Engine::PhysicsSystem>();
    rt.AddSystem<Engine::UISystem>(rt);
    rt.AddSystem<Engine::InputSystem>();
    // Salon characters walk planned paths without steering round each other: a full crowd update
    // every frame would cost more than the rest of the game.
    Engine::NavigationSettings navigation;
    navigation.steering = Engine::NavSteeringMode::Paths;
    // A tile opening rebuilds the surface: 0.2-unit cells take about a quarter of the time of 0.1.
    navigation.build.cellSize = 0.2f;
    // ...and runs on a worker over the next three frames, so opening a tile drops no frame.
    navigation.backgroundBuildFrames = 3;
    rt.AddSystem<Engine::NavigationSystem>(rt, navigation);
    rt.AddSystem<Engine::TweenSystem>();
    rt.AddSystem<Engine::CameraService>(rt);
    rt.AddSystem<Engine::ParticleService>(rt);
    rt.AddSystem<Engine::AudioService>(rt);
    rt.AddSystem<Engine::HapticsService>(rt);
    rt.AddSystem<Engine::MaterialLibrary>();
    rt.AddSystem<Engine::DisplaySettings>();
    // Outside services: every event lands in the local analytics store.
    rt.AddSystem<Platform::AnalyticsStore>(rt);
    rt.AddSystem<Platform::GameAnalytics>(rt);
    rt.AddSystem<Platform::FacebookSdk>(rt);
    // Where the advertising SDKs draw over the game; a window front-end paints what it shows.
    rt.AddSystem<Platform::AdvertDisplay>();
    // The stand-ins' addresses and limits: the shipped settings file, the data folder's, the run's.
    const auto platform = Platform::PlatformSettings::Load(rt.Config().contentDirectory, rt.Config().dataDirectory,
                                                           platformOverrides);
    // The publisher's native plug-ins; no remote or collector address unless configured.
    rt.AddSystem<Platform::NativeFirebaseAnalytics>(rt, platform.analytics);
    rt.AddSystem<Platform::NativeFirebaseRemoteConfig>(rt, platform.remoteConfig);
    // The publisher modules' framework, started before the first scene's managers start the SDK.
    StartPublisherModules(rt);

    Tarvo::Tech::RegisterGameComponents(rt.Components());
    return runtime;
}

std::unique_ptr<Engine::Runtime> CreateEngineForRun(const char* executable, const Options& options, std::string& error) {
    auto content = FindContentDirectory(executable);
    if (!content) {
        error = std::string("no content folder next to ") + executable + " (expected content/scenes/build.json)";
        return nullptr;
    }
    const std::filesystem::path data = options.dataDirectory.empty() ? DefaultDataDirectory() : options.dataDirectory;
    if (!EnsureDirectory(data, error)) return nullptr;
    if (options.quiet) Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    Engine::RuntimeConfig config;
    config.seed = options.seed;
    config.dataDirectory = data;
    config.contentDirectory = *content;
    return CreateEngine(config, error);
}

}  // namespace Salon
