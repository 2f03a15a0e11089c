#pragma once

namespace Engine {
class Runtime;
}

namespace Vestra {
class Core;
}

namespace Salon {

// Adds the publisher modules' framework to the runtime and starts it: the configuration store
// (<data>/Core/config.json, seeded from the content's Core/config.json), the type registry, the
// native proxies, the file utility and downloader, and the installed services (data service,
// scene host). Called before the first scene loads, so the managers that start the SDK find
// every service in place.
Vestra::Core& StartPublisherModules(Engine::Runtime& runtime);

}  // namespace Salon
