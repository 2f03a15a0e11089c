#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "idle_arcade/IZoneItem.h"

namespace Tarvo::Tech {

// A zone item where a customer stands or sits: the service chairs and the counter.
class ICustomerPoint : public IdleArcade::IZoneItem {
public:
    Engine::Ref<Engine::GameObject> CustomerInteractionPoint;
};

}  // namespace Tarvo::Tech
