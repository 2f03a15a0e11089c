#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Tarvo::Tech {

// Registers the foundation's component types and their scene fields with the scene loader.
// Configuration assets are content paths: "m_GameConstant": "config/GameConstant".
void RegisterFoundationComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech
