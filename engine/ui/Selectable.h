#pragma once
#include "engine/ui/UIBehaviour.h"

namespace Engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// Base of UI elements that react to presses. The UI system finds the nearest active one above
// the graphic a finger hits and keeps its visual state for the front-end to read.
class Selectable : public UIBehaviour {
public:
    UIKind Kind() const override { return UIKind::Selectable; }

    bool m_Interactable = true;

    void Awake() override;
    void OnDisable() override;

    // Its own flag, active and enabled, and every canvas group above allowing interaction.
    bool IsInteractable() const;
    SelectionState State() const;
    // A finger went down and came up on this element.
    virtual void OnPointerClick() {}

private:
    friend class UISystem;
    bool m_Pressed = false;
    bool m_Highlighted = false;
};

}  // namespace Engine
