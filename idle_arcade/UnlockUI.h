#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Tarvo::Tech::IdleArcade {

// The price shown on the floor while an item is offered.
class UnlockUI : public Engine::Component {
public:
    Engine::Ref<Engine::Text> CoinTMP;

    void SetCost(int32_t coins);
    // The shown text; empty without a label.
    const std::string& Text() const;
};

}  // namespace Tarvo::Tech::IdleArcade
