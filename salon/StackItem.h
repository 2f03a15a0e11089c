#pragma once
#include "engine/base/Vector3.h"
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
    // Where the stack puts it, local to the stack anchor.
    Engine::Vector3 m_StackPosition;

    // The collider's height in world units (0 without a collider).
    float Height() const;
    void Awake() override;
};

}  // namespace Tarvo::Tech
