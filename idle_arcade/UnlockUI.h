#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Tarvo::Tech::IdleArcade {

// The price shown on the floor while an item is offered: the coins still to pay beside a coin,
// or "FREE" alone when nothing is left to pay.
class UnlockUI : public Engine::Component {
public:
    static constexpr const char* kFreeKey = "panel_free";  // shown for no cost

    Engine::Ref<Engine::Text> CoinTMP;
    Engine::Ref<Engine::GameObject> CoinIcon;  // may be absent

    // The price, or the free mark for none.
    void SetCost(int32_t coins);
};

}  // namespace Tarvo::Tech::IdleArcade
