#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace Salon::Desktop {

class Raster;

// Glyph coverage in the alpha of 32-bit ARGB pixels.
struct TextTexture {
    SDL_Surface* fill = nullptr;
    SDL_Surface* outline = nullptr;  // a dark rim that keeps light text readable on any floor
    int width = 0, height = 0;       // of the fill
    int outlineWidth = 0;

    // Paints the text with its top-left corner at (x, y), the rim first when there is one.
    void Draw(Raster& raster, float x, float y, SDL_Color color, SDL_Color rim) const;
};

// Fonts by face and rendered strings by content, so a label costs a copy per frame.
// Latin and most scripts come from DejaVu Sans; Arabic from Noto Naskh Arabic.
class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool Ready() const { return !m_Regular.empty(); }
    // Coverage only: the caller picks the colour when drawing.
    // A positive wrapWidth breaks lines to fit that many pixels.
    const TextTexture* Get(const std::string& text, int pixelSize, bool bold, bool outlined, int wrapWidth = 0);
    // The width the text would take at this size, without rendering it.
    int MeasureWidth(const std::string& text, int pixelSize, bool bold);

private:
    TTF_Font* Font(int pixelSize, bool bold, bool arabic, int outline);
    void Clear();

    std::string m_Regular, m_Bold, m_Arabic;
    struct SizedFont {
        TTF_Font* font = nullptr;
        int size = 0;
        bool failed = false;
    };
    std::map<uint32_t, SizedFont> m_Fonts;
    std::unordered_map<std::string, TextTexture> m_Textures;
    std::unordered_map<std::string, int> m_Widths;
};

}  // namespace Salon::Desktop
