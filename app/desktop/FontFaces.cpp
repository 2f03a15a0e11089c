#include "app/desktop/FontFaces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

namespace Salon::Desktop {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

constexpr size_t kMaxGlyphs = 1 << 16;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Debian's package for the families the game names, by the start of the family's name.
const char* PackageOf(const std::string& family) {
    const std::string f = Lower(family);
    if (StartsWith(f, "dejavu")) return "fonts-dejavu-core";
    if (StartsWith(f, "noto")) return "fonts-noto-core";
    return nullptr;
}

struct Match {
    std::string path;
    int index = 0;
    bool sameFamily = false;  // fontconfig found the family itself, not a stand-in for it
};

Match MatchFamily(FcConfig* config, const std::string& family, Engine::FontStyle style) {
    Match out;
    FcPattern* pattern = config ? FcPatternCreate() : nullptr;
    if (!pattern) return out;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, style == Engine::FontStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return out;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) out.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
    // A face may carry several names (its own and localised ones): any of them will do.
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (name && FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) out.sameFamily = true;
    FcPatternDestroy(match);
    return out;
}

}  // namespace

FontFaces::FontFaces() : m_TtfReady(TTF_Init() == 0) {
    if (!m_TtfReady) Engine::Log::Error("Cannot start SDL_ttf: {}", TTF_GetError());
}

FontFaces::~FontFaces() {
    for (Face& face : m_Faces)
        for (auto& [outline, open] : face.byOutline)
            if (open.font) TTF_CloseFont(open.font);
    if (m_Config) FcConfigDestroy(m_Config);
    if (m_TtfReady) TTF_Quit();
}

FcConfig* FontFaces::Config() {
    // Its own configuration, loaded on the first look-up (from fontconfig's cache) and freed
    // with the faces, rather than the library's process-wide one.
    if (!m_Config && !m_ConfigFailed) {
        m_Config = FcInitLoadConfigAndFonts();
        m_ConfigFailed = !m_Config;
        if (m_ConfigFailed) Engine::Log::Error("Cannot load the fontconfig configuration; no font family can be found");
    }
    return m_Config;
}

std::string FontFaces::WithPackage(const std::string& family) {
    const char* package = PackageOf(family);
    return package ? family + " (Debian package " + package + ")" : family + " (no Debian package known)";
}

bool FontFaces::IsInvisible(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

int FontFaces::AddFace(const std::string& path, int index) {
    if (path.empty()) return -1;
    auto [it, added] = m_ByPath.emplace(std::pair{path, index}, static_cast<int>(m_Faces.size()));
    if (added) m_Faces.push_back({path, index, {}});
    return it->second;
}

int FontFaces::Find(const std::string& family, Engine::FontStyle style) {
    const auto key = std::pair{Lower(family), static_cast<int>(style)};
    if (auto it = m_ByFamily.find(key); it != m_ByFamily.end()) return it->second;
    const Match match = MatchFamily(Config(), family, style);
    int face = match.sameFamily ? AddFace(match.path, match.index) : -1;
    if (face >= 0 && !Sized(face, 16)) face = -1;  // listed, but the file cannot be read
    if (face < 0 && m_Reported.insert(key.first).second)
        Engine::Log::Warning("Font family {} is not installed; texts drawn with it use the next family of their font",
                             WithPackage(family));
    m_ByFamily.emplace(key, face);
    return face;
}

int FontFaces::Substitute(Engine::FontStyle style) {
    if (auto it = m_Substitutes.find(static_cast<int>(style)); it != m_Substitutes.end()) return it->second;
    const Match match = MatchFamily(Config(), Engine::Font::UI_FAMILY, style);
    int face = AddFace(match.path, match.index);
    if (face >= 0 && !Sized(face, 16)) face = -1;
    if (face < 0) Engine::Log::Error("No font face found at all; texts are left out");
    m_Substitutes.emplace(static_cast<int>(style), face);
    return face;
}

const std::vector<int>& FontFaces::Chain(const Engine::Font& font, Engine::FontStyle style) {
    std::string key = style == Engine::FontStyle::Bold ? "b" : "r";
    for (const std::string& family : font.Resolved()) key += "|" + family;
    if (auto it = m_Chains.find(key); it != m_Chains.end()) return it->second;
    std::vector<int> chain;
    auto add = [&](int face) {
        if (face >= 0 && std::find(chain.begin(), chain.end(), face) == chain.end()) chain.push_back(face);
    };
    for (const std::string& family : font.Resolved()) add(Find(family, style));
    if (chain.empty()) add(Find(Engine::Font::UI_FAMILY, style));
    if (chain.empty()) add(Substitute(style));
    return m_Chains.emplace(std::move(key), std::move(chain)).first->second;
}

bool FontFaces::Has(int face, char32_t c) {
    if (face < 0 || face >= static_cast<int>(m_Faces.size())) return false;
    // Whether a face has a glyph does not depend on its size: ask whichever size is open.
    TTF_Font* font = nullptr;
    for (auto& [outline, open] : m_Faces[face].byOutline)
        if ((font = open.font)) break;
    if (!font) font = Sized(face, 16);
    return font && TTF_GlyphIsProvided32(font, c) != 0;
}

int FontFaces::FaceFor(const std::vector<int>& chain, char32_t c) {
    for (int face : chain)
        if (Has(face, c)) return face;
    return chain.empty() ? -1 : chain.front();
}

TTF_Font* FontFaces::Sized(int face, int pixelSize, int outline) {
    if (!m_TtfReady || face < 0 || face >= static_cast<int>(m_Faces.size()) || pixelSize <= 0) return nullptr;
    // One open font per face and rim width, resized on demand: opening a face costs far more
    // than setting its size, and the rendered strings are cached anyway.
    Face& f = m_Faces[face];
    OpenFont& open = f.byOutline[outline];
    if (!open.font && !open.failed) {
        open.font = TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
        open.failed = !open.font;
        open.size = pixelSize;
        if (open.failed) {
            Engine::Log::Warning("Cannot open the font face {}: {}", f.path, TTF_GetError());
            return nullptr;
        }
        // The text is drawn as given, left to right: no reordering and no shaping of its own
        // (what shaping a language needs is in its code points already), and no kerning, so that
        // a run is as wide as its glyphs' advances, which is what labels are measured by.
        TTF_SetFontDirection(open.font, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(open.font, "Zyyy");
        TTF_SetFontKerning(open.font, 0);
        if (outline > 0) TTF_SetFontOutline(open.font, outline);
    }
    if (open.font && open.size != pixelSize && TTF_SetFontSize(open.font, pixelSize) == 0) open.size = pixelSize;
    return open.size == pixelSize ? open.font : nullptr;
}

const FontFaces::GlyphBox& FontFaces::Metrics(int face, int pixelSize, char32_t c) {
    const uint64_t key = (static_cast<uint64_t>(face & 0xFFFF) << 48) | (static_cast<uint64_t>(pixelSize & 0xFFFF) << 32) | c;
    if (auto it = m_Glyphs.find(key); it != m_Glyphs.end()) return it->second;
    if (m_Glyphs.size() >= kMaxGlyphs) m_Glyphs.clear();
    GlyphBox box;
    if (TTF_Font* font = Sized(face, pixelSize))
        box.ok = TTF_GlyphMetrics32(font, c, &box.minX, &box.maxX, &box.minY, &box.maxY, &box.advance) == 0;
    return m_Glyphs.emplace(key, box).first->second;
}

bool FontFaces::Ready() { return !Chain(Engine::Font::UI(), Engine::FontStyle::Normal).empty(); }

std::vector<std::string> FontFaces::Missing(const Engine::Font& font) {
    std::vector<std::string> out;
    for (const std::string& family : font.Resolved())
        if (Find(family, Engine::FontStyle::Normal) < 0) out.push_back(WithPackage(family));
    return out;
}

}  // namespace Salon::Desktop
