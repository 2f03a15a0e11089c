#pragma once
#include <SDL.h>

#include <memory>

#include "app/desktop/GeometryBatch.h"
#include "app/desktop/SpriteCache.h"
#include "engine/core/Ref.h"
#include "engine/ui/Joystick.h"

namespace Engine {
class Image;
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
    // The pictures of the runtime's content folder, shared with what is drawn in the world.
    SpriteCache& Sprites(Engine::Runtime& runtime);

private:
    void DrawText(const Engine::UIDrawItem& item, const Engine::Text& text, float screenHeight, Raster& raster);
    void DrawJoystick(Engine::Runtime& runtime, float screenHeight, Raster& raster);
    // The image's texture, else its named picture; false when it has neither, so that its plain
    // shape is drawn instead.
    bool DrawSprite(const Engine::Image& image, float x, float top, float width, float height, SDL_Color tint, Raster& raster);

    TextCache& m_Text;
    GeometryBatch m_Batch;
    std::unique_ptr<SpriteCache> m_Sprites;  // made on the first frame, from the runtime's content folder
    Engine::Ref<Engine::Joystick> m_Stick;  // looked up again now and then, never per frame
    int m_StickLookupIn = 0;
};

}  // namespace Salon::Desktop
