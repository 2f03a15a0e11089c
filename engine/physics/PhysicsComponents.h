#pragma once

namespace Engine {

class ComponentRegistry;

// BoxCollider, SphereCollider and Rigidbody, with the fields scene files may set.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace Engine
