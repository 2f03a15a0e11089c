/*
 * Turns a press into an OnClick event, gated by IsInteractable.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::Press() {
    if (IsInteractable()) OnClick.Invoke();
}

}  // namespace Engine
