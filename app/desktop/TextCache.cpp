/*
 * Lays out text, renders it into coverage surfaces and caches both the surfaces and the measured
 * widths. Get normalises the setting and looks up its key; on a miss, Lines breaks the text,
 * SetLine splits each line into runs that share a font face, and Compose renders the runs into one
 * fill box and, if asked, one outline box. The boxes carry coverage in their alpha, so
 * TextTexture::Draw can paint the same texture in any colour. The cache owns the surfaces, and
 * whatever Get returned becomes invalid once Clear runs.
 */
#include "app/desktop/TextCache.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/FontFaces.h"
#include "app/desktop/Raster.h"
#include "core/TextUtilityUnicode.h"

namespace Salon::Desktop {

namespace {

constexpr size_t kMaxTextures = 768;

// Takes ownership of the surface: it is either returned as it is or freed after conversion, even
// if the conversion fails and the result is null.
SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

// Lays a run's coverage over what the box has there already (runs may overlap by their ink).
void Over(SDL_Surface& box, const SDL_Surface& run, int x, int y) {
    // Clips the run to the box. With x = -3 the first three columns of the run are skipped.
    const int x0 = std::max(0, -x), x1 = std::min(run.w, box.w - x);
    for (int ry = std::max(0, -y); ry < run.h && y + ry < box.h; ++ry) {
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(run.pixels) + ry * run.pitch);
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(box.pixels) + (y + ry) * box.pitch) + x;
        for (int rx = x0; rx < x1; ++rx) {
            const uint32_t a = src[rx] >> 24;
            if (a == 0) continue;
            const uint32_t b = dst[rx] >> 24;
            // The two coverages are joined as by alpha blending, so overlaps build up without
            // passing 255: 128 over 128 gives 128 + 63 = 191. The colour bits stay white because
            // only the alpha matters.
            dst[rx] = ((a + b * (255 - a) / 255) << 24) | 0xFFFFFFu;
        }
    }
}

SDL_Surface* EmptyBox(int width, int height) {
    // A zero side is raised to one pixel.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// Everything that changes the rendered result has to be in the key, or two different texts would
// share a texture. Size 24, bold, outlined, wrap 200, alignment 1 and spacing 1.5 start it as
// 24bo200a1s150. Spacing counts in hundredths, so closer values share an entry.
std::string Key(const std::string& text, const TextSetting& s) {
    std::string key = std::to_string(s.pixelSize) + (s.bold ? "b" : "r") + (s.outlined ? "o" : "") + std::to_string(s.wrapWidth) + "a" +
                      std::to_string(s.alignment) + "s" + std::to_string(static_cast<int>(std::lround(s.lineSpacing * 100)));
    for (const std::string& family : s.font.families) key += "\x1f" + family;
    key += "|";
    key += text;
    return key;
}

}  // namespace

void TextTexture::Draw(Raster& raster, float x, float y, SDL_Color color, SDL_Color rim) const {
    // x and y are the layout origin, while the box may begin before it where ink overhangs. With x
    // = 100 and fillX = 3 the box is painted from 97.
    const int left = static_cast<int>(std::lround(x)) - fillX, top = static_cast<int>(std::lround(y)) - fillY;
    // The outline goes first so that the fill covers its inner part.
    if (outline && rim.a > 0) {
        SDL_LockSurface(outline);
        raster.Mask(static_cast<const uint32_t*>(outline->pixels), outline->w, outline->h, outline->pitch / 4, left - outlineWidth,
                    top - outlineWidth, Raster::Pack(rim.r, rim.g, rim.b, rim.a));
        SDL_UnlockSurface(outline);
    }
    if (fill) {
        SDL_LockSurface(fill);
        raster.Mask(static_cast<const uint32_t*>(fill->pixels), fill->w, fill->h, fill->pitch / 4, left, top,
                    Raster::Pack(color.r, color.g, color.b, color.a));
        SDL_UnlockSurface(fill);
    }
}

TextCache::TextCache(std::shared_ptr<FontFaces> faces) : m_Faces(faces ? std::move(faces) : std::make_shared<FontFaces>()) {}

TextCache::~TextCache() { Clear(); }

void TextCache::UseFaces(std::shared_ptr<FontFaces> faces) {
    if (!faces || faces == m_Faces) return;
    // The keys do not name the face set, so textures and widths made with the old faces must both
    // go before the new ones are used.
    Clear();
    m_Widths.clear();
    m_Faces = std::move(faces);
}

bool TextCache::Ready() { return m_Faces->Ready(); }

// Frees the surfaces by hand, since the entries hold them as raw pointers. The widths are left
// alone.
void TextCache::Clear() {
    for (auto& [key, t] : m_Textures) {
        if (t.fill) SDL_FreeSurface(t.fill);
        if (t.outline) SDL_FreeSurface(t.outline);
    }
    m_Textures.clear();
}

// Walks the characters while adding up their advances and opens a new run whenever the face
// changes. A run's pen is the line width reached at its start.
TextCache::Line TextCache::SetLine(const std::u32string& text, const std::vector<int>& chain, int pixelSize) {
    Line line;
    int minX = 0, minY = 0, ascent = 0;
    for (char32_t c : text) {
        if (FontFaces::IsInvisible(c)) continue;  // directional marks and the like: nothing to draw
        const int face = m_Faces->FaceFor(chain, c);
        if (line.runs.empty() || line.runs.back().face != face) {
            // The offsets of a run are known only once its last glyph has been seen, so they are
            // written when the next run opens, and after the loop for the final one.
            if (!line.runs.empty()) line.runs.back().xStart = -minX, line.runs.back().yStart = -minY;
            line.runs.push_back({face, {}, line.width, 0, 0});
            TTF_Font* font = m_Faces->Sized(face, pixelSize);
            ascent = font ? TTF_FontAscent(font) : 0;
            minX = minY = 0;
        }
        Run& run = line.runs.back();
        run.utf8 += Vestra::TextUtilityUnicode::EncodeUtf8(std::u32string_view(&c, 1));
        const FontFaces::GlyphBox& box = m_Faces->Metrics(face, pixelSize, c);
        // SDL2_ttf moves the whole run right (down) when a glyph's ink starts left of its first
        // pen (above the ascent); the run is placed back by as much.
        minX = std::min(minX, line.width - run.pen + box.minX);
        minY = std::min(minY, ascent - box.maxY);
        line.width += box.advance;
    }
    if (!line.runs.empty()) line.runs.back().xStart = -minX, line.runs.back().yStart = -minY;
    return line;
}

// Splits at newlines, then wraps each paragraph at spaces when wrapWidth is above zero. The result
// holds at least one line, which Compose relies on when it subtracts one from the count.
std::vector<TextCache::Line> TextCache::Lines(const std::string& text, const std::vector<int>& chain, int pixelSize, int wrapWidth) {
    const std::u32string all = Vestra::TextUtilityUnicode::DecodeUtf8(text);
    auto width = [&](std::u32string_view s) {
        int w = 0;
        for (char32_t c : s)
            if (!FontFaces::IsInvisible(c)) w += m_Faces->Metrics(m_Faces->FaceFor(chain, c), pixelSize, c).advance;
        return w;
    };
    std::vector<Line> lines;
    size_t start = 0;
    // The bound includes the end of the text, so an empty text or one ending in a newline still
    // yields a last, empty line.
    while (start <= all.size()) {
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        const std::u32string_view paragraph = std::u32string_view(all).substr(start, end - start);
        if (wrapWidth <= 0) {
            lines.push_back(SetLine(std::u32string(paragraph), chain, pixelSize));
        } else {
            // Greedy: a word goes to the next line when it would cross the width, unless it is
            // the line's first (a word longer than the width stands alone).
            const int space = width(U" ");
            std::u32string current;
            int currentWidth = 0;
            bool hasWord = false;
            size_t w = 0;
            // Spaces in a row give empty words, which are joined again with their spaces, so
            // spacing inside a line is kept.
            while (w <= paragraph.size()) {
                size_t wordEnd = paragraph.find(U' ', w);
                if (wordEnd == std::u32string_view::npos) wordEnd = paragraph.size();
                const std::u32string_view word = paragraph.substr(w, wordEnd - w);
                const int wordWidth = width(word);
                // With a width of 100, a line at 60, a space of 5 and a word of 40 make 105, so
                // the word starts the next line and the space between them is dropped.
                if (hasWord && currentWidth + space + wordWidth > wrapWidth) {
                    lines.push_back(SetLine(current, chain, pixelSize));
                    current.assign(word);
                    currentWidth = wordWidth;
                } else {
                    if (hasWord) current += U' ', currentWidth += space;
                    current += word;
                    currentWidth += wordWidth;
                }
                hasWord = true;
                w = wordEnd + 1;
            }
            lines.push_back(SetLine(current, chain, pixelSize));
        }
        start = end + 1;
    }
    return lines;
}

// Works in two passes: the first renders and places every run to learn how far the ink reaches,
// the second copies the runs into boxes of that size.
TextTexture TextCache::Compose(const std::vector<Line>& lines, const std::vector<int>& chain, const TextSetting& setting) {
    TextTexture out;
    const int px = setting.pixelSize;
    // Every line shares one baseline distance, from the font's first face; runs of other faces
    // sit on the same baseline.
    int ascent = 0, descent = 0;
    for (const Line& line : lines)
        for (const Run& run : line.runs)
            if (TTF_Font* font = m_Faces->Sized(run.face, px)) {
                ascent = std::max(ascent, TTF_FontAscent(font));
                // SDL2_ttf reports the descent as a negative number below the baseline, hence the
                // sign change.
                descent = std::max(descent, -TTF_FontDescent(font));
            }
    TTF_Font* first = chain.empty() ? nullptr : m_Faces->Sized(chain.front(), px);
    const int lineSkip = first ? TTF_FontLineSkip(first) : ascent + descent;
    // Kept at one pixel or more, so a zero or negative spacing can't stack lines in place or run
    // them upwards.
    const int advance = std::max(1, static_cast<int>(std::lround(static_cast<float>(lineSkip) * setting.lineSpacing)));
    int width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    out.width = width;
    out.height = static_cast<int>(lines.size() - 1) * advance + ascent + descent;

    struct Placed {
        const Run* run;
        SDL_Surface* surface;
        int x, y;
    };
    std::vector<Placed> placed;
    const SDL_Color white{255, 255, 255, 255};
    // The bounds start at the layout size and only grow, so the box covers the layout even where
    // there is no ink.
    int left = 0, top = 0, right = out.width, bottom = out.height;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // 1 centres, 2 aligns right and other values align left. In a width of 100, a line of 60
        // starts at 20, 40 or 0.
        const int lineX = setting.alignment == 1 ? (width - line.width) / 2 : setting.alignment == 2 ? width - line.width : 0;
        for (const Run& run : line.runs) {
            TTF_Font* font = m_Faces->Sized(run.face, px);
            if (!font || run.utf8.empty()) continue;
            SDL_Surface* s = ToArgb(TTF_RenderUTF8_Blended(font, run.utf8.c_str(), white));
            if (!s) continue;
            const int x = lineX + run.pen - run.xStart;
            // A rendered run has its baseline at its own face's ascent. If the shared ascent is 20
            // and the face's is 16, the run moves down by 4 to meet the common baseline.
            const int y = static_cast<int>(i) * advance + ascent - TTF_FontAscent(font) - run.yStart;
            placed.push_back({&run, s, x, y});
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x + s->w), bottom = std::max(bottom, y + s->h);
        }
    }
    // Text without a drawable run still returns its measured size.
    if (placed.empty()) return out;
    out.fillX = -left;
    out.fillY = -top;
    out.fill = EmptyBox(right - left, bottom - top);
    if (setting.outlined) {
        // A twelfth of the text size, but at least one pixel: size 36 gets 3, size 10 gets 1.
        out.outlineWidth = std::max(1, px / 12);
        out.outline = EmptyBox(right - left + 2 * out.outlineWidth, bottom - top + 2 * out.outlineWidth);
    }
    for (const Placed& p : placed) {
        if (out.fill) Over(*out.fill, *p.surface, p.x - left, p.y - top);
        // The run's surface is freed here whether or not the box could be created.
        SDL_FreeSurface(p.surface);
        if (!out.outline) continue;
        // The rimmed run is as much larger on every side as the rim is wide.
        if (TTF_Font* rimmed = m_Faces->Sized(p.run->face, px, out.outlineWidth))
            if (SDL_Surface* s = ToArgb(TTF_RenderUTF8_Blended(rimmed, p.run->utf8.c_str(), white))) {
                // The same offset as for the fill is right: the rimmed run has its glyphs
                // outlineWidth further in, and Draw paints the outline box outlineWidth further
                // out, so the two cancel.
                Over(*out.outline, *s, p.x - left, p.y - top);
                SDL_FreeSurface(s);
            }
    }
    return out;
}

int TextCache::MeasureWidth(const std::string& text, const Engine::Font& font, int pixelSize, bool bold) {
    // The same clamp as in Get, so a text is measured at the size it is drawn at.
    pixelSize = std::clamp(pixelSize, 4, 400);
    std::string key = std::to_string(pixelSize) + (bold ? "b" : "r");
    for (const std::string& family : font.families) key += "\x1f" + family;
    key += "|" + text;
    if (auto it = m_Widths.find(key); it != m_Widths.end()) return it->second;
    if (m_Widths.size() >= 4 * kMaxTextures) m_Widths.clear();
    int w = 0;
    // A wrap width of 0 breaks the text at newlines only, and the widest line is the answer.
    for (const Line& line : Lines(text, m_Faces->Chain(font, bold ? Engine::FontStyle::Bold : Engine::FontStyle::Normal), pixelSize, 0))
        w = std::max(w, line.width);
    m_Widths.emplace(std::move(key), w);
    return w;
}

// Returns null for empty text only. When no face is found an empty entry is cached and returned,
// so the search is not repeated.
const TextTexture* TextCache::Get(const std::string& text, const TextSetting& setting) {
    if (text.empty()) return nullptr;
    TextSetting s = setting;
    // Normalising before the key is built lets equal results share one entry: wrap widths of -5
    // and 0 both mean no wrapping.
    s.pixelSize = std::clamp(s.pixelSize, 4, 400);
    s.wrapWidth = std::max(0, s.wrapWidth);
    std::string key = Key(text, s);
    if (auto it = m_Textures.find(key); it != m_Textures.end()) return &it->second;
    // A full cache is emptied as a whole, so a pointer from an earlier call should not be held
    // across this one.
    if (m_Textures.size() >= kMaxTextures) Clear();
    const auto& chain = m_Faces->Chain(s.font, s.bold ? Engine::FontStyle::Bold : Engine::FontStyle::Normal);
    TextTexture out;
    if (!chain.empty()) out = Compose(Lines(text, chain, s.pixelSize, s.wrapWidth), chain, s);
    return &m_Textures.emplace(std::move(key), out).first->second;
}

}  // namespace Salon::Desktop
