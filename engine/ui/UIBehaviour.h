#pragma once
#include "engine/core/Component.h"

namespace Engine {

enum class UIKind { RectTransform, Canvas, CanvasGroup, Graphic, Selectable };

// Base of the UI components the UI system walks every frame: one cast per component tells
// what it is, where a cast per looked-for type would cost several.
class UIBehaviour : public Component {
public:
    virtual UIKind Kind() const = 0;
};

}  // namespace Engine
