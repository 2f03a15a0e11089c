#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// Clicks when a finger comes up on the element it went down on.
class Button : public Selectable {
public:
    Event<> OnClick;

    // Clicks as if pressed by a finger: nothing happens unless it is interactable.
    void Press();
    void OnPointerClick() override { Press(); }
};

}  // namespace Engine
