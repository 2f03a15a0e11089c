/*
 * Builds a runtime on a temporary data directory and registers the components that screen tests
 * load from JSON. A test copies in the templates it needs, sets saved values or the build list,
 * then loads a scene through the fixture and steps it. The helpers all act on that one runtime, so
 * what they set lasts as long as the world object.
 */
#pragma once
#include "fixtures/TestEngine.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"
// A runtime for screen tests: the UI, tween, camera and storage systems, the engine's and this
// folder's components, a temporary data directory, and shipped content copied in on request.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/CameraService.h"
#include "engine/services/ServiceComponents.h"
#include "engine/services/StorageService.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "foundation/RegistryComponents.h"
#include "foundation/TarvoSDK.h"
#include "localization/LocalizationComponents.h"
#include "screens/CameraSwitcher.h"
#include "screens/CanvasManager.h"
#include "screens/ScreensComponents.h"
#include "tests/fixtures/SceneFixture.h"

namespace ScreensTesting {

using Fixtures::TempDir;

using Fixtures::LogCapture;

inline std::string ReadShipped(const std::string& relativePath) {
    // A missing file is reported as a test failure but does not stop the caller, which then
    // receives an empty string.
    std::ifstream in(std::filesystem::path(SALON_SOURCE_DIR) / "content" / relativePath, std::ios::binary);
    EXPECT_TRUE(in) << "no shipped content/" << relativePath;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScreensWorld {
public:
    // Canvases, cameras and tweens; screens are switched by code, not by fingers.
    static Engine::RuntimeSettings Settings() {
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.input = false;
        return settings;
    }
    // Component types are registered here, in the constructor body, so that they are known before
    // a test can load a scene naming them.
    ScreensWorld() : fx(Engine::RuntimeConfig{.dataDirectory = data.Path()}, Fixtures::Builder(Settings())) {
        Engine::Runtime& rt = fx.Runtime();
        Engine::RegisterUIComponents(rt.Components());
        Engine::RegisterServiceComponents(rt.Components());
        Tarvo::Tech::RegisterRegistryComponents(rt.Components());
        Vestra::Localization::RegisterLocalizationComponents(rt.Components());
        Tarvo::Tech::RegisterScreensComponents(rt.Components());
    }

    Engine::Runtime& Runtime() { return fx.Runtime(); }
    // Call this before loading a scene that uses the templates; each name is looked up as
    // templates/name.json in the shipped content.
    void UseShippedTemplates(std::initializer_list<const char*> names) {
        for (const char* name : names) fx.WriteTemplate(name, ReadShipped(std::string("templates/") + name + ".json"));
    }
    void SetBuildList(std::vector<std::string> scenes) {
        fx.Runtime().Scenes().SetBuildList(Engine::BuildList(std::move(scenes)));
    }
    void SetLevel(int level) {
        auto& prefs = Runtime().GetSystem<Engine::StorageService>()->GetPreferences();
        // The level label reads its number under this exact key, so the spelling must stay the
        // same on both sides.
        prefs.SetInt("KEY_CURRENT_LEVEL_NULBER", level);
    }
    std::string ActiveScene() { return Runtime().Scenes().ActiveScene().Name(); }
    // Steps until the clock reaches `seconds` of unscaled time.
    void StepUntil(double seconds) {
        while (Runtime().GetClock().UnscaledTime() < seconds - 1e-6) Runtime().Step();
    }

    // Keep this above the fixture: members are built in order of declaration, and the fixture's
    // configuration takes the directory's path. Destruction runs in reverse, so the runtime is
    // gone before the directory object is.
    TempDir data;
    SceneFixture fx;
};

}  // namespace ScreensTesting
