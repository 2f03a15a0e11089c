/*
 * Renders strings to white glyph surfaces and keeps them, so that drawing needs no more than
 * painting a mask in the wanted colour. A request picks a face by weight and script, takes an open
 * font from the cache, sets its size and renders the fill and, if asked, a wider rim. The cache
 * owns the surfaces and fonts, and a full texture cache is emptied as a whole.
 */
#include "app/desktop/TextCache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/desktop/Raster.h"

namespace Salon::Desktop {

namespace {

std::string FirstExisting(std::initializer_list<const char*> paths) {
    for (const char* p : paths)
        if (std::filesystem::exists(p)) return p;
    return {};
}

bool HasArabic(const std::string& text) {
    // UTF-8 lead bytes 0xD8..0xDB start U+0600..U+06FF.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xD8 && b <= 0xDB;
    });
}

constexpr size_t kMaxTextures = 768;

// Takes over the surface: it returns either the same one or a converted copy with the input freed.
// Null passes through, and a failed conversion gives null.
SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

}  // namespace

// The rim surface is larger than the fill by outlineWidth on each side, so it starts that much
// further up and left. At x = 100 with a rim of 2 its mask starts at 98, which lines up the
// glyphs.
void TextTexture::Draw(Raster& raster, float x, float y, SDL_Color color, SDL_Color rim) const {
    if (outline && rim.a > 0) {
        SDL_LockSurface(outline);
        raster.Mask(static_cast<const uint32_t*>(outline->pixels), outline->w, outline->h, outline->pitch / 4,
                    static_cast<int>(std::lround(x)) - outlineWidth, static_cast<int>(std::lround(y)) - outlineWidth,
                    Raster::Pack(rim.r, rim.g, rim.b, rim.a));
        SDL_UnlockSurface(outline);
    }
    if (fill) {
        SDL_LockSurface(fill);
        raster.Mask(static_cast<const uint32_t*>(fill->pixels), fill->w, fill->h, fill->pitch / 4, static_cast<int>(std::lround(x)),
                    static_cast<int>(std::lround(y)), Raster::Pack(color.r, color.g, color.b, color.a));
        SDL_UnlockSurface(fill);
    }
}

TextCache::TextCache() {
    // If the library does not start, the paths stay empty and Ready() is false, so Get returns
    // null.
    if (!TTF_WasInit() && TTF_Init() != 0) return;
    m_Regular = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    m_Bold = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    // Missing bold or Arabic faces fall back to the regular one, so Ready() has just the regular
    // path to test.
    if (m_Bold.empty()) m_Bold = m_Regular;
    m_Arabic = FirstExisting({"/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
                              "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"});
    if (m_Arabic.empty()) m_Arabic = m_Regular;
}

TextCache::~TextCache() {
    Clear();
    for (auto& [key, entry] : m_Fonts)
        if (entry.font) TTF_CloseFont(entry.font);
}

void TextCache::Clear() {
    for (auto& [key, t] : m_Textures) {
        if (t.fill) SDL_FreeSurface(t.fill);
        if (t.outline) SDL_FreeSurface(t.outline);
    }
    m_Textures.clear();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, bool arabic, int outline) {
    // One open font per face and rim width, resized on demand: opening a face costs far more
    // than setting its size, and the rendered strings are cached anyway.
    const uint32_t key = (static_cast<uint32_t>(outline) << 2) | (bold ? 1u : 0u) | (arabic ? 2u : 0u);
    SizedFont& entry = m_Fonts[key];
    // `failed` stops a face that would not open from being tried again on later calls.
    if (!entry.font && !entry.failed) {
        const std::string& path = arabic ? m_Arabic : (bold ? m_Bold : m_Regular);
        entry.font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
        entry.failed = !entry.font;
        entry.size = pixelSize;
        if (entry.font && outline > 0) TTF_SetFontOutline(entry.font, outline);
    }
    if (entry.font && entry.size != pixelSize && TTF_SetFontSize(entry.font, pixelSize) == 0) entry.size = pixelSize;
    // If resizing failed, the sizes differ and the caller gets null, so no string is cached under
    // a size it was not rendered at.
    return entry.size == pixelSize ? entry.font : nullptr;
}

int TextCache::MeasureWidth(const std::string& text, int pixelSize, bool bold) {
    // Clamping before the key is built lets sizes 2 and 4 share one entry. Get does the same.
    pixelSize = std::clamp(pixelSize, 4, 400);
    std::string key = std::to_string(pixelSize) + (bold ? "b|" : "r|") + text;
    if (auto it = m_Widths.find(key); it != m_Widths.end()) return it->second;
    if (m_Widths.size() >= 4 * kMaxTextures) m_Widths.clear();
    TTF_Font* font = Font(pixelSize, bold, HasArabic(text), 0);
    int w = 0, h = 0;
    // A failed measurement counts as width 0 and is cached like the others.
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) w = 0;
    m_Widths.emplace(std::move(key), w);
    return w;
}

const TextTexture* TextCache::Get(const std::string& text, int pixelSize, bool bold, bool outlined, int wrapWidth) {
    if (text.empty() || !Ready()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    wrapWidth = std::max(0, wrapWidth);
    // Everything that changes the rendered pixels is in the key: bold "Play" at 24 with a rim and
    // no wrapping is "24bo0|Play".
    std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + (outlined ? "o" : "") + std::to_string(wrapWidth) + "|" + text;
    if (auto it = m_Textures.find(key); it != m_Textures.end()) return &it->second;
    // This frees the surfaces behind pointers handed out earlier, so a texture must be drawn
    // before the next Get.
    if (m_Textures.size() >= kMaxTextures) Clear();
    const bool arabic = HasArabic(text);
    TextTexture out;
    const SDL_Color white{255, 255, 255, 255};
    if (TTF_Font* font = Font(pixelSize, bold, arabic, 0)) {
        SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                       : TTF_RenderUTF8_Blended(font, text.c_str(), white);
        if ((s = ToArgb(s))) {
            out.fill = s;
            out.width = s->w;
            out.height = s->h;
        }
    }
    if (outlined && out.fill) {
        // The rim grows with the text: 1 pixel at size 12, 2 at 24, 25 at 300, and never below 1.
        out.outlineWidth = std::max(1, pixelSize / 12);
        if (TTF_Font* font = Font(pixelSize, bold, arabic, out.outlineWidth)) {
            // The wrap width grows by the rim on both sides, leaving the glyphs the room they had
            // in the fill.
            SDL_Surface* s = wrapWidth > 0
                                 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth + 2 * out.outlineWidth))
                                 : TTF_RenderUTF8_Blended(font, text.c_str(), white);
            out.outline = ToArgb(s);
        }
    }
    // The struct is copied with its raw pointers, and from here the map's copy is the one Clear
    // frees. A failed render is stored too, with a null fill, and is not repeated until the cache
    // is emptied.
    return &m_Textures.emplace(std::move(key), out).first->second;
}

}  // namespace Salon::Desktop
