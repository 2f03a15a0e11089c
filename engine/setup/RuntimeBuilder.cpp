/*
 * Assembles a Runtime from a config and a set of switches: scene loading is installed first, then
 * the chosen systems are added, and the finished object goes to the caller. A failed scene install
 * ends the build with null and a message before any system exists. The sequence of AddSystem calls
 * matters twice, since it fixes the frame order and lets a later step look up a system added
 * earlier.
 */
#include "engine/setup/RuntimeBuilder.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/AudioService.h"
#include "engine/services/CameraService.h"
#include "engine/services/DisplaySettings.h"
#include "engine/services/HapticsService.h"
#include "engine/services/MaterialLibrary.h"
#include "engine/services/MeshLibrary.h"
#include "engine/services/ParticleService.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/StorageService.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/UISystem.h"

namespace Engine {

std::unique_ptr<Runtime> RuntimeBuilder::Build(RuntimeConfig config, const RuntimeSettings& settings,
                                               std::string& error) {
    auto runtime = std::make_unique<Runtime>(std::move(config));
    // Systems are constructed with this reference. Returning the unique_ptr moves the pointer and
    // not the Runtime, so the reference stays valid after Build() ends.
    Runtime& rt = *runtime;
    if (!SceneLoader::Install(rt)) {
        // `config` has been moved from by now, so the folder is read back from the runtime.
        error = "the build list " + (rt.Config().contentDirectory / "scenes/build.json").string() + " is unreadable";
        return nullptr;
    }
    // Systems run in this order within each phase of the frame.
    if (settings.storage) rt.AddSystem<StorageService>(rt);
    if (settings.platformBridge) rt.AddSystem<PlatformBridge>(rt);
    if (settings.physics) rt.AddSystem<PhysicsSystem>();
    if (settings.ui) rt.AddSystem<UISystem>(rt, settings.screenSize.value_or(kDefaultScreenSize));
    if (settings.input) rt.AddSystem<InputSystem>();
    if (settings.navigation) rt.AddSystem<NavigationSystem>(rt, settings.navigationSettings);
    if (settings.tweens) rt.AddSystem<TweenSystem>();
    if (settings.effects) {
        // This block has to follow the UISystem one: with `ui` off, or added later, GetSystem
        // would find nothing and the cameras would get no aspect source.
        auto& cameras = rt.AddSystem<CameraService>(rt);
        // The frame the camera fills is the screen the UI lays out on, resized with the window.
        if (auto* ui = rt.GetSystem<UISystem>())
            cameras.SetAspectSource([ui] {
                // Read anew on every call: 1920 x 1080 gives about 1.78, and a height of 0 gives 0
                // instead of a division by zero. The captured pointer needs the UISystem to be
                // alive whenever this runs.
                const Vector2 size = ui->ScreenSize();
                return size.y > 0 ? size.x / size.y : 0.f;
            });
        rt.AddSystem<ParticleService>(rt);
        rt.AddSystem<AudioService>(rt);
        rt.AddSystem<HapticsService>(rt);
    }
    if (settings.display) {
        rt.AddSystem<MaterialLibrary>();
        rt.AddSystem<MeshLibrary>(Resources(rt));
        rt.AddSystem<DisplaySettings>();
    }
    return runtime;
}

}  // namespace Engine
