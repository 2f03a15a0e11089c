#pragma once
#include "engine/base/Vector3.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Tarvo::Tech {

// A contact point and the object touched; nothing fills it yet.
struct CollisionData {
    Engine::Vector3 collisionPoint;
    Engine::Ref<Engine::GameObject> collisionObject;
};

}  // namespace Tarvo::Tech
