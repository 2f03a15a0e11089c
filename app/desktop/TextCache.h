#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Font.h"

namespace Salon::Desktop {

class FontFaces;
class Raster;

// Glyph coverage in the alpha of 32-bit ARGB pixels.
struct TextTexture {
    SDL_Surface* fill = nullptr;
    SDL_Surface* outline = nullptr;  // a dark rim that keeps light text readable on any floor
    int width = 0, height = 0;       // of the text's box: its longest line, its lines
    int fillX = 0, fillY = 0;        // where the box's top-left corner lies in the fill (ink may stick out)
    int outlineWidth = 0;

    // Paints the text with its box's top-left corner at (x, y), the rim first when there is one.
    void Draw(Raster& raster, float x, float y, SDL_Color color, SDL_Color rim) const;
};

// How a text is set.
struct TextSetting {
    Engine::Font font;
    int pixelSize = 14;
    bool bold = false;
    bool outlined = false;
    int wrapWidth = 0;      // > 0: lines are also broken between words to fit that many pixels
    int alignment = 0;      // of each line in the box: 0 left, 1 centred, 2 right
    float lineSpacing = 1;  // times the line height of the font's first face
};

// Rendered strings by content and setting, so a label costs a copy per frame. A text is drawn
// as given, left to right, in runs: each character in the first face of its font that has it,
// each run in one call to SDL2_ttf, lines at '\n'.
class TextCache {
public:
    // Without faces of its own it finds them itself.
    explicit TextCache(std::shared_ptr<FontFaces> faces = nullptr);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Draws with these faces from now on (the ones the labels were measured with); what was drawn
    // with others is dropped.
    void UseFaces(std::shared_ptr<FontFaces> faces);
    const std::shared_ptr<FontFaces>& Faces() const { return m_Faces; }
    bool Ready();

    // Coverage only: the caller picks the colour when drawing. None for a text with nothing to see.
    const TextTexture* Get(const std::string& text, const TextSetting& setting);
    // The width of the longest line at this size, without rendering it.
    int MeasureWidth(const std::string& text, const Engine::Font& font, int pixelSize, bool bold);

private:
    struct Run {
        int face = -1;
        std::string utf8;
        int pen = 0;             // of its first character, from the line's start
        int xStart = 0, yStart = 0;  // where SDL2_ttf puts the first pen and the top of the ascent in its surface
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;  // the advances of its characters
    };

    std::vector<Line> Lines(const std::string& text, const std::vector<int>& chain, int pixelSize, int wrapWidth);
    Line SetLine(const std::u32string& text, const std::vector<int>& chain, int pixelSize);
    TextTexture Compose(const std::vector<Line>& lines, const std::vector<int>& chain, const TextSetting& setting);
    void Clear();

    std::shared_ptr<FontFaces> m_Faces;
    std::unordered_map<std::string, TextTexture> m_Textures;
    std::unordered_map<std::string, int> m_Widths;
};

}  // namespace Salon::Desktop
