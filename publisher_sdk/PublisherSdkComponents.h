#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Quillon::HyperCasual {

// Registers the publisher SDK's scene components with the runtime.
void RegisterPublisherSdkComponents(Engine::ComponentRegistry& registry);

}  // namespace Quillon::HyperCasual
