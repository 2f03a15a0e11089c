#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "salon/ServiceType.h"

namespace Engine {
class Collider;
}

namespace Tarvo::Tech {

// One carried item; its collider's bounds give its height in the stack.
class StackItem : public Engine::Component {
public:
    ::Tarvo::Tech::ServiceType ServiceType = ::Tarvo::Tech::ServiceType::HAIRCUT;
    Engine::Ref<Engine::Collider> ItemCollider;

    // The collider's height in world units (0 without a collider).
    float Height() const;
};

}  // namespace Tarvo::Tech
