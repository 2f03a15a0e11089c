#pragma once

namespace Engine {

class ComponentRegistry;

// RectTransform, Canvas, CanvasGroup, Text, Image, Button, Toggle, ToggleGroup and Joystick.
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace Engine
