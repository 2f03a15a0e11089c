#include "app/EngineSetup.h"

#include <algorithm>
#include <vector>

#include "app/AdvertControls.h"
#include "app/GameComponents.h"
#include "app/PrivacyPopupDialog.h"
#include "app/Paths.h"
#include "app/PublisherModules.h"
#include "engine/base/Log.h"
#include "engine/ui/UISystem.h"

#include "core/Core.h"
#include "core/ILocalizationService.h"
#include "core/MainThreadDispatcher.h"
#include "core/TextUtility.h"
#include "platform/AddressOpener.h"
#include "platform/AdvertDisplay.h"
#include "platform/AdvertViewer.h"
#include "platform/AnalyticsStore.h"
#include "platform/ConsentPromptSettings.h"
#include "platform/DeviceLocale.h"
#include "platform/FacebookSdk.h"
#include "platform/GameAnalytics.h"
#include "platform/NativeAttribution.h"
#include "platform/NativeAdvertisements.h"
#include "platform/NativeFirebaseAnalytics.h"
#include "platform/NativeFirebaseRemoteConfig.h"
#include "platform/NetworkReachability.h"
#include "platform/PlatformSettings.h"
#include "platform/PrivacyPopup.h"
#include "platform/PushMessaging.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/WindowManager.h"

namespace Salon {

namespace {

// The privacy stand-ins: the device's advertising identifier, and the privacy dialog with who
// answers it; the device's locale and display, which the publisher modules read at start.
void AddPrivacyStandIns(Engine::Runtime& rt, const Platform::PlatformSettings& platform, const EngineSettings& settings) {
    rt.AddSystem<Platform::NativeAdvertisements>(rt, platform.advertisingId);
    Platform::ConsentPromptSettings consent = platform.consent;
    if (!consent.answer)
        consent.answer = settings.askForConsent ? Platform::ConsentPromptSettings::Answer::Ask
                                                : Platform::ConsentPromptSettings::Answer::Granted;
    rt.AddSystem<Platform::PrivacyPopup>(rt, consent);
    rt.AddSystem<Platform::DeviceLocale>(rt);
    rt.AddSystem<Platform::WindowManager>(rt, platform.display);
}

}  // namespace

Engine::RuntimeSettings GameEngineSettings() {
    Engine::RuntimeSettings settings;
    // Salon characters walk planned paths without steering round each other: a full crowd update
    // every frame would cost more than the rest of the game.
    settings.navigationSettings.steering = Engine::NavSteeringMode::Paths;
    // A tile opening rebuilds the surface: 0.2-unit cells take about a quarter of the time of 0.1.
    settings.navigationSettings.build.cellSize = 0.2f;
    // ...and runs on a worker over the next three frames, so opening a tile drops no frame.
    settings.navigationSettings.backgroundBuildFrames = 3;
    return settings;
}

namespace {

// Install attribution, the push token it measures uninstalls with, and the one address opener
// (recording only, until a window front-end lets it launch).
void AddAttributionStandIns(Engine::Runtime& rt, const Platform::PlatformSettings& platform) {
    rt.AddSystem<Platform::AddressOpener>(rt, platform.opener);
    rt.AddSystem<Platform::NativeAttribution>(rt, platform.attribution);
    rt.AddSystem<Platform::PushMessaging>(rt, platform.messaging);
}

// Who sees the adverts: the simulated viewer, until a person (the window) or the autopilot takes
// over, and the controls that fingers press.
void AddAdvertViewers(Engine::Runtime& rt, const Platform::ViewerSettings& viewer) {
    rt.AddSystem<Platform::AdvertViewer>(rt, viewer);
    if (rt.GetSystem<Engine::InputSystem>()) rt.AddSystem<AdvertControls>(rt);
}

}  // namespace

bool SetPlayerLanguage(Engine::Runtime& rt, const std::string& name, std::string& error) {
    auto* core = rt.GetSystem<Vestra::Core>();
    auto* service = core ? core->FindService<Vestra::Localization::ILocalizationService>() : nullptr;
    if (!service) {
        error = "--language " + name + ": the localization service is not running";
        return false;
    }
    const std::vector<std::string> names = service->GetAllLanguageNames();
    const auto known = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
        return Vestra::TextUtility::ToCase(n, Vestra::TextCaseFormat::LowerCase) ==
               Vestra::TextUtility::ToCase(name, Vestra::TextCaseFormat::LowerCase);
    });
    if (known == names.end()) {
        std::string list;
        for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
        error = "unknown language '" + name + "'; the configured languages are: " + (list.empty() ? "none" : list);
        return false;
    }
    service->SetActiveLanguage(*known);
    return true;
}

std::unique_ptr<Engine::Runtime> CreateEngine(Engine::RuntimeConfig config, std::string& error,
                                              const EngineSettings& settings) {
    auto runtime = Engine::RuntimeBuilder::Build(std::move(config), settings.engine, error);
    if (!runtime) return nullptr;
    Engine::Runtime& rt = *runtime;
    // Work the publisher modules hand to the main thread, drained where the bridge's answers are.
    if (settings.engine.platformBridge) rt.AddSystem<Vestra::MainThreadDispatcher>();
    // Outside services: every event lands in the local analytics store.
    if (settings.analytics) {
        rt.AddSystem<Platform::AnalyticsStore>(rt);
        rt.AddSystem<Platform::GameAnalytics>(rt);
        rt.AddSystem<Platform::FacebookSdk>(rt);
    }
    if (settings.nativePlugins && settings.engine.platformBridge) {
        // Where the advertising SDKs draw over the game; a window front-end paints what it shows.
        rt.AddSystem<Platform::AdvertDisplay>(rt);
        // The stand-ins' addresses and limits: the shipped settings file, the data folder's, the run's.
        const auto platform = Platform::PlatformSettings::Load(rt.Config().contentDirectory,
                                                               rt.Config().dataDirectory, settings.platformOverrides);
        // The publisher's native plug-ins; no remote or collector address unless configured.
        rt.AddSystem<Platform::NativeFirebaseAnalytics>(rt, platform.analytics);
        rt.AddSystem<Platform::NativeFirebaseRemoteConfig>(rt, platform.remoteConfig);
        // Whether the device has a network: the setting, else reachable (the window asks its interfaces).
        rt.AddSystem<Platform::NetworkReachability>(platform.network);
        // The advert mediation SDK: a simulated network that shows on the advert display above.
        rt.AddSystem<Platform::SimulatedAdNetwork>(rt, platform.adNetwork);
        AddAttributionStandIns(rt, platform);
        AddPrivacyStandIns(rt, platform, settings);
        AddAdvertViewers(rt, platform.viewer);
        // The privacy dialog drawn over the game whenever the stand-in shows one.
        if (rt.GetSystem<Engine::InputSystem>() && rt.GetSystem<Engine::UISystem>()) rt.AddSystem<PrivacyPopupDialog>(rt);
    }
    // The publisher modules' framework, started before the first scene's managers start the SDK.
    if (settings.publisherFramework) StartPublisherModules(rt);
    if (settings.gameComponents) Tarvo::Tech::RegisterGameComponents(rt.Components());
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
    EngineSettings settings;
    // A person at the window answers the consent dialog; screenshots, benchmarks, the autopilot
    // and the arrow follower take the headless answer.
    settings.askForConsent =
        !options.headless && options.screenshot.empty() && !options.renderBenchmark && !options.autoplay &&
                             !options.followArrow;
    auto runtime = CreateEngine(config, error, settings);
    if (runtime && !options.language.empty() && !SetPlayerLanguage(*runtime, options.language, error)) return nullptr;
    return runtime;
}

}  // namespace Salon
