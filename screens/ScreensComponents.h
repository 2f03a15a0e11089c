#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Tarvo::Tech {

// Canvases, scene switching, the splash, camera rigs and progress bars, for scene files.
void RegisterScreensComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech
