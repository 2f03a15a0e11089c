#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/FontMetrics.h"

namespace Engine {
class Runtime;
}

namespace Salon::Desktop {

class FontFaces;

// Measures text on the very faces the front-end draws it with (SDL2_ttf), so that a label laid
// out by these measures is drawn at the width it was given. A character is measured in the first
// face of its font that has it, as the text is drawn.
class TtfFontMetrics : public Engine::FontMetrics {
public:
    explicit TtfFontMetrics(std::shared_ptr<FontFaces> faces);

    // Installs metrics on the runtime's UI system, so labels lay themselves out on these faces;
    // the faces are answered for drawing with. None without a UI system.
    static std::shared_ptr<FontFaces> Install(Engine::Runtime& runtime);
    // The faces of the metrics the runtime measures with, when they are these metrics.
    static std::shared_ptr<FontFaces> FacesOf(Engine::Runtime& runtime);

    bool HasCharacter(const Engine::Font& font, char32_t c) override;
    Engine::GlyphInfo Glyph(const Engine::Font& font, char32_t c, int pixelSize, Engine::FontStyle style) override;
    float LineHeight(const Engine::Font& font, int pixelSize, Engine::FontStyle style) override;
    std::vector<std::string> MissingFamilies(const Engine::Font& font) override;

    const std::shared_ptr<FontFaces>& Faces() const { return m_Faces; }

private:
    std::shared_ptr<FontFaces> m_Faces;
};

}  // namespace Salon::Desktop
