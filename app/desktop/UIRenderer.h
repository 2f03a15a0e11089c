#pragma once
#include <SDL.h>

#include "app/desktop/GeometryBatch.h"
#include "engine/core/Ref.h"
#include "engine/ui/Joystick.h"

namespace Engine {
class Runtime;
class Text;
struct UIDrawItem;
}  // namespace Engine

namespace Salon::Desktop {

class TextCache;

// Draws every enabled canvas from the UI element model (bottom-left origin, y up, scaled from
// the reference resolution by the UI system) and the on-screen stick while a finger holds it.
class UIRenderer {
public:
    explicit UIRenderer(TextCache& text) : m_Text(text) {}

    void Draw(Engine::Runtime& runtime, Raster& raster);

private:
    void DrawText(const Engine::UIDrawItem& item, const Engine::Text& text, float screenHeight, Raster& raster);
    void DrawJoystick(Engine::Runtime& runtime, float screenHeight, Raster& raster);

    TextCache& m_Text;
    GeometryBatch m_Batch;
    Engine::Ref<Engine::Joystick> m_Stick;  // looked up again now and then, never per frame
    int m_StickLookupIn = 0;
};

}  // namespace Salon::Desktop
