/*
 * Reports whether an element can be used and how it should look, from its own flags and the canvas
 * groups above it; UISystem, as a friend, has access to the pressed and highlighted flags.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Selectable::Awake() { RectTransform::Require(GetGameObject()); }

void Selectable::OnDisable() {
    // An element disabled in mid-press must not come back looking pressed.
    m_Pressed = false;
    m_Highlighted = false;
}

bool Selectable::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && CanvasGroup::Effective(GetGameObject()).interactable;
}

SelectionState Selectable::State() const {
    // The order is the priority: Disabled hides a press, and a press hides the highlight.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_Pressed) return SelectionState::Pressed;
    if (m_Highlighted) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

}  // namespace Engine
