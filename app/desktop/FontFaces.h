#pragma once
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ui/Font.h"

namespace Salon::Desktop {

// The faces the front-end draws and measures with, found by family through fontconfig. A font
// is a list of families tried in order per character; a family that is not on this machine is
// reported once with the Debian package that has it and left out of the list. A font none of
// whose families is here draws with the UI family (or, without that, whatever fontconfig offers
// in its place), so that a label is never left out. Main thread only.
class FontFaces {
public:
    FontFaces();
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // Some face could be opened.
    bool Ready();

    // The faces that draw the font in the style, in the order they are tried: face numbers for Sized and Has.
    const std::vector<int>& Chain(const Engine::Font& font, Engine::FontStyle style);
    // The face of the chain that draws the character: the first that has it, else the first.
    int FaceFor(const std::vector<int>& chain, char32_t c);
    bool Has(int face, char32_t c);
    // The face opened at the pixel size with a rim of `outline` pixels; none when it cannot be opened.
    TTF_Font* Sized(int face, int pixelSize, int outline = 0);

    // A character's box in a face at a pixel size: pen to pen, and its ink left of and above the pen.
    struct GlyphBox {
        bool ok = false;
        int advance = 0;
        int minX = 0, maxX = 0, minY = 0, maxY = 0;  // y up from the baseline
    };
    const GlyphBox& Metrics(int face, int pixelSize, char32_t c);

    // The font's families that are not on this machine, each with what to install.
    std::vector<std::string> Missing(const Engine::Font& font);
    // "Noto Sans Arabic (Debian package fonts-noto-core)".
    static std::string WithPackage(const std::string& family);

    // Characters nobody sees (controls, directional marks, joiners): never drawn, no advance.
    static bool IsInvisible(char32_t c);

private:
    struct OpenFont {
        TTF_Font* font = nullptr;
        int size = 0;
        bool failed = false;
    };
    struct Face {
        std::string path;
        int index = 0;
        std::map<int, OpenFont> byOutline;  // one open font per rim width, resized on demand
    };

    // The face of the family, or -1 when the family is not here (reported the first time).
    int Find(const std::string& family, Engine::FontStyle style);
    // Whatever fontconfig draws the UI family with, when even that family is missing.
    int Substitute(Engine::FontStyle style);
    int AddFace(const std::string& path, int index);

    FcConfig* Config();

    bool m_TtfReady = false;
    FcConfig* m_Config = nullptr;
    bool m_ConfigFailed = false;
    std::vector<Face> m_Faces;
    std::map<std::pair<std::string, int>, int> m_ByFamily;  // lower-case family and style
    std::map<int, int> m_Substitutes;                       // by style
    std::map<std::pair<std::string, int>, int> m_ByPath;
    std::set<std::string> m_Reported;  // missing families already reported
    std::unordered_map<std::string, std::vector<int>> m_Chains;
    std::unordered_map<uint64_t, GlyphBox> m_Glyphs;  // by face, size and character
};

}  // namespace Salon::Desktop
