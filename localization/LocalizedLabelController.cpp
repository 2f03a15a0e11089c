/*
 * Turns a key or a literal text into the string a label shows, fitted to the label's box. Setters
 * store inputs and mark the controller dirty; UpdateIfDirty then runs the whole layout: translate,
 * format, apply the case, choose a font, measure words, wrap or shrink, and hand the result to the
 * label. Text is split and wrapped in logical order and reordered for right-to-left display only
 * at the end. Paragraphs hold pointers into m_Words, so they are valid only until the next layout.
 * When a layout can't run yet, the dirty flag stays set and a later call does the work.
 */
#include "localization/LocalizedLabelController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <regex>
#include <stdexcept>

#include "core/Core.h"
#include "core/ILanguage.h"
#include "core/ILocalizationService.h"
#include "core/TextUtility.h"
#include "core/TextUtilityUnicode.h"
#include "engine/core/GameObject.h"
#include "engine/ui/FontMetrics.h"
#include "localization/FontUtility.h"
#include "logging/Log.h"
#include "logging/MessageArgs.h"

namespace Vestra::Localization::Internal {

namespace Unicode = TextUtilityUnicode;

namespace {

// Characters that end a word and stay with it: CJK punctuation takes no space after it.
constexpr char32_t kKeptEnders[] = {0xFF0C, 0x3002, 0x3001};
// Characters that end a word and are dropped: the word is followed by a space.
constexpr char32_t kDroppedEnders[] = {32, 10, 13, 12};
// Tried in this order, so that "\r\n" is one break.
constexpr std::u32string_view kLineSeparators[] = {U"\r\n", U"\n", U"\r"};
// How far each wrapping target is shorter than the last, in pixels at the label's size.
constexpr float kWrapStep = 6;
constexpr char32_t kRightToLeftMark = 0x200F;

bool IsKeptEnder(char32_t c) { return std::find(std::begin(kKeptEnders), std::end(kKeptEnders), c) != std::end(kKeptEnders); }
bool IsDroppedEnder(char32_t c) {
    return std::find(std::begin(kDroppedEnders), std::end(kDroppedEnders), c) != std::end(kDroppedEnders);
}

// Rich-text tags ("<b>", "</color>", "<color=#ff0000>", "<size=20>") take no room when drawn.
const std::regex& RichTextTag() {
    // Compiled once, at first use. It is applied to one word at a time, so a tag has to lie within
    // a single word to be left out of the width.
    static const std::regex pattern(R"((<\/?\w+>)|(<\w+=(\"?#\w+\"?|\d+)>))");
    return pattern;
}

// Returns one more line than there are breaks, empty lines included: "a\r\n\nb" gives "a", "" and
// "b", and an empty text gives one empty line.
std::vector<std::u32string> SplitLines(const std::u32string& text) {
    std::vector<std::u32string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        for (std::u32string_view separator : kLineSeparators)
            if (std::u32string_view(text).substr(i, separator.size()) == separator) {
                length = separator.size();
                break;
            }
        if (length == 0) {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        i += length;
        start = i;
    }
    lines.push_back(text.substr(start));
    return lines;
}

bool HasNonWhitespace(std::u32string_view word) {
    return std::any_of(word.begin(), word.end(), [](char32_t c) { return !Unicode::IsWhiteSpace(c); });
}

}  // namespace

// What one layout measures with: the label's font at its size, its box and its spacing.
struct LocalizedLabelController::Measure {
    ::Engine::FontMetrics* metrics = nullptr;
    ::Engine::Font font;
    ::Engine::FontStyle style = ::Engine::FontStyle::Normal;
    bool dynamic = true;
    int labelSize = 0;    // the label's font size
    int measureSize = 0;  // the size glyphs are measured at: the label's, or a fixed font's own
    // Bounds multiplies both extents by this, so widths and heights compare with the box in the
    // label's units.
    float pixelScale = 1;
    float lineSpacing = 1;
    float maxWidth = 0;
    float maxHeight = 0;
    float space = 0;
    float fontLineHeight = 0;
    // Set only after BuildStructure has run, and before the first call of Bounds, which reads it
    // for dynamic fonts.
    float realLineHeight = 0;
};

const LocalizedLabelController::Word& LocalizedLabelController::LineBreak() {
    // Static, so its address stays valid in every paragraph and a break takes no slot in m_Words.
    // Its zero advance adds nothing to a line.
    static const Word lineBreak{"\n", true, false, false, 0, 0};
    return lineBreak;
}

LocalizedLabelController::LocalizedLabelController() = default;

LocalizedLabelController::~LocalizedLabelController() { Deinitialize(); }

void LocalizedLabelController::Initialize(ILocalizedLabel& label) {
    m_Label = &label;
    // Whatever font the label has at this moment counts as its own, so a replacement font must be
    // taken off before binding again.
    m_InitialFont = label.Font();
    m_UsingReplacementFont = false;
    // When the framework is not up yet, UpdateIfDirty registers at the first layout that gets
    // through.
    if (Core::IsInitialized()) Register(Core::GetService<ILocalizationService>());
}

// Can be called repeatedly, and the destructor does so too. The service refers to this object
// while it is registered, so the observer has to be removed before the controller goes away.
void LocalizedLabelController::Deinitialize() {
    if (m_RegisteredInLocalizationService) {
        if (auto* service = Core::GetService<ILocalizationService>()) service->UnregisterILanguageChangeObserver(*this);
        m_RegisteredInLocalizationService = false;
    }
    m_Label = nullptr;
}

void LocalizedLabelController::Register(ILocalizationService* service) {
    // The flag is not set here but in OnRegisteredToLanguageChanges. It keeps the call made by
    // every layout from registering a second time.
    if (service && !m_RegisteredInLocalizationService) service->RegisterILanguageChangeObserver(*this);
}

// Inputs

void LocalizedLabelController::Warn(const char* message) const {
    if (const ::Engine::GameObject* context = m_Label ? m_Label->Context() : nullptr) Log::Warning(message, *context);
    else Log::Warning(message);
}

// Switches the source to the key but does not mark anything dirty; the callers do that once the
// parameters are in place too. A stored literal is kept, unused.
void LocalizedLabelController::SetKey(std::optional<std::string_view> key) {
    m_UseNonLocalizedTextInput = false;
    if (!key) Warn("Setting null reference as a key. Make sure this was intended!");
    m_LocalizedStringKey = key ? std::string(*key) : std::string();
}

void LocalizedLabelController::SetLiteral(std::optional<std::string_view> text) {
    m_UseNonLocalizedTextInput = true;
    if (!text) Warn("Setting null reference as a text. Make sure this was intended!");
    m_NonLocalizedText = text ? std::string(*text) : std::string();
}

// Moves the strings out of the caller's by-value arguments; the pointers are needed only during
// this call. With "a", "b", "c" stored, a single "x" leaves "x", "b", "c".
void LocalizedLabelController::Overwrite(std::initializer_list<std::string*> values) {
    size_t index = 0;
    for (std::string* value : values) {
        if (index < m_Parameters.size()) m_Parameters[index] = std::move(*value);
        else m_Parameters.push_back(std::move(*value));
        ++index;
    }
}

// Leaves the parameters alone, so those set earlier are formatted into the new text as well.
void LocalizedLabelController::SetText(std::optional<std::string_view> key) {
    SetKey(key);
    MarkDirty();
}
void LocalizedLabelController::SetText(std::optional<std::string_view> key, std::string p0) {
    SetKey(key);
    // Ends in MarkDirty, so the key and the parameters reach the screen in one layout. The other
    // overloads work the same way.
    SetParameters(std::move(p0));
}
void LocalizedLabelController::SetText(std::optional<std::string_view> key, std::string p0, std::string p1) {
    SetKey(key);
    SetParameters(std::move(p0), std::move(p1));
}
void LocalizedLabelController::SetText(std::optional<std::string_view> key, std::string p0, std::string p1, std::string p2) {
    SetKey(key);
    SetParameters(std::move(p0), std::move(p1), std::move(p2));
}
void LocalizedLabelController::SetText(std::optional<std::string_view> key, const std::vector<std::string>& parameters) {
    SetKey(key);
    SetParameters(parameters);
}

void LocalizedLabelController::SetNonLocalizedText(std::optional<std::string_view> text) {
    SetLiteral(text);
    MarkDirty();
}
void LocalizedLabelController::SetNonLocalizedText(std::optional<std::string_view> text, std::string p0) {
    SetLiteral(text);
    SetParameters(std::move(p0));
}
void LocalizedLabelController::SetNonLocalizedText(std::optional<std::string_view> text, std::string p0, std::string p1) {
    SetLiteral(text);
    SetParameters(std::move(p0), std::move(p1));
}
void LocalizedLabelController::SetNonLocalizedText(std::optional<std::string_view> text, std::string p0, std::string p1,
                                                   std::string p2) {
    SetLiteral(text);
    SetParameters(std::move(p0), std::move(p1), std::move(p2));
}
void LocalizedLabelController::SetNonLocalizedText(std::optional<std::string_view> text,
                                                   const std::vector<std::string>& parameters) {
    SetLiteral(text);
    SetParameters(parameters);
}

void LocalizedLabelController::SetParameters(std::string p0) {
    Overwrite({&p0});
    MarkDirty();
}
void LocalizedLabelController::SetParameters(std::string p0, std::string p1) {
    Overwrite({&p0, &p1});
    MarkDirty();
}
void LocalizedLabelController::SetParameters(std::string p0, std::string p1, std::string p2) {
    Overwrite({&p0, &p1, &p2});
    MarkDirty();
}
// A shorter list leaves the tail of the old one in place, and an empty list changes no value,
// though the text is still laid out again. AssignKey and AssignLiteral are the ones that replace
// the list.
void LocalizedLabelController::SetParameters(const std::vector<std::string>& parameters) {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i < m_Parameters.size()) m_Parameters[i] = parameters[i];
        else m_Parameters.push_back(parameters[i]);
    }
    MarkDirty();
}

void LocalizedLabelController::SetParameterValue(int index, std::string value) {
    if (index < 0) throw std::invalid_argument("Index has to be greater than 0");
    // Cast only after the sign check, since a negative index would become a huge position. With
    // one parameter stored, index 3 grows the list to four and leaves positions 1 and 2 empty.
    const auto at = static_cast<size_t>(index);
    if (at >= m_Parameters.size()) m_Parameters.resize(at + 1);
    m_Parameters[at] = std::move(value);
    MarkDirty();
}

// Takes over the whole list, so old parameters do not linger, and only sets the flag. The caller
// can change further settings and then ask for one layout.
void LocalizedLabelController::AssignKey(std::string key, std::vector<std::string> parameters) {
    m_UseNonLocalizedTextInput = false;
    m_LocalizedStringKey = std::move(key);
    m_Parameters = std::move(parameters);
    m_IsDirty = true;
}

void LocalizedLabelController::AssignLiteral(std::string text, std::vector<std::string> parameters) {
    m_UseNonLocalizedTextInput = true;
    m_NonLocalizedText = std::move(text);
    m_Parameters = std::move(parameters);
    m_IsDirty = true;
}

// Lays out immediately when the label is ready. Otherwise the flag stays set until a later
// UpdateIfDirty succeeds.
void LocalizedLabelController::MarkDirty() {
    m_IsDirty = true;
    UpdateIfDirty();
}

void LocalizedLabelController::SetInitialFont(const ::Engine::Font& font) {
    m_InitialFont = font;
    MarkDirty();
}

void LocalizedLabelController::SetUseLanguageFontForNonLocalized(bool use) {
    // An unchanged value must not cost a layout, as the component passes this setting on every
    // push.
    if (m_UseLanguageFontForNonLocalized == use) return;
    m_UseLanguageFontForNonLocalized = use;
    MarkDirty();
}

// Language changes

void LocalizedLabelController::OnRegisteredToLanguageChanges() { m_RegisteredInLocalizationService = true; }
void LocalizedLabelController::OnUnregisteredFromLanguageChanges() { m_RegisteredInLocalizationService = false; }
void LocalizedLabelController::OnLanguageChanged() { MarkDirty(); }
void LocalizedLabelController::OnLanguageChanged(const ILanguage&) { MarkDirty(); }

// The text to show

std::string LocalizedLabelController::Format(const std::string& text) const {
    std::vector<FilteredLogger::FormatArg> args(m_Parameters.begin(), m_Parameters.end());
    try {
        return FilteredLogger::FormatComposite(text, args);
    } catch (const std::exception& e) {
        constexpr const char* kFormat =
            "Incorrect parameters count ({0}) in label using translated string key \"{1}\". FormatException message: {2}";
        const ::Engine::GameObject* context = m_Label ? m_Label->Context() : nullptr;
        const std::string why = e.what();
        if (context) Log::ErrorFormat(*context, kFormat, m_Parameters.size(), m_LocalizedStringKey, why);
        else Log::ErrorFormat(kFormat, m_Parameters.size(), m_LocalizedStringKey, why);
        return text;
    }
}

std::string LocalizedLabelController::GetTranslatedString() const {
    // Without parameters the formatter is skipped, so braces in the text stay as written.
    if (m_UseNonLocalizedTextInput) return m_Parameters.empty() ? m_NonLocalizedText : Format(m_NonLocalizedText);
    auto* service = Core::GetService<ILocalizationService>();
    // With no service the key itself is shown, and the parameters are not applied to it.
    if (!service) return m_LocalizedStringKey;
    std::string text = service->GetString(m_LocalizedStringKey);
    // Formatted here rather than by the service, so that a failure shows the raw text with this
    // label's own message.
    return m_Parameters.empty() ? text : Format(text);
}

// Layout

::Engine::Font LocalizedLabelController::ChooseFont(const std::string& visual, ILocalizationService* service) const {
    const ILanguage* language = service ? service->ActiveLanguage() : nullptr;
    // Two rules: a literal that opts out of the language font, or any text without an active
    // language, is checked by its own characters. Otherwise the language decides between the
    // initial font and the default one. A language can come only from a service, so the service is
    // not null in the last line.
    if ((m_UseNonLocalizedTextInput && !m_UseLanguageFontForNonLocalized) || !language)
        return Utility::FontUtility::ValidateText(m_InitialFont, visual);
    return service->FontSupportsLanguage(m_InitialFont, language) ? m_InitialFont : Utility::FontUtility::DefaultFont();
}

void LocalizedLabelController::BuildStructure(const std::string& text, const Measure& measure,
                                              ILocalizationService* service) {
    // Clearing the words leaves the old paragraph's pointers dangling, so both are reset together.
    m_Words.clear();
    m_Logical = Paragraph{};
    const std::u32string logical = Unicode::DecodeUtf8(text);
    const bool richText = m_Label->SupportRichText();

    // Words first, line breaks as null, so the store does not move under the paragraph's pointers.
    std::vector<int> order;  // word index, or -1 for a line break
    // "Hi there\nyou" becomes the words "Hi", "there" and "you" with the order 0, 1, -1, 2.
    const std::vector<std::u32string> lines = SplitLines(logical);
    for (size_t l = 0; l < lines.size(); ++l) {
        if (l > 0) order.push_back(-1);
        const std::u32string& line = lines[l];
        size_t start = 0;
        auto add = [&](size_t end, bool appendSpace) {
            Word word;
            const std::u32string_view raw = std::u32string_view(line).substr(start, end - start);
            word.rawLogicalString = Unicode::EncodeUtf8(raw);
            word.appendSpace = appendSpace;
            word.isNonWhitespace = HasNonWhitespace(raw);
            order.push_back(static_cast<int>(m_Words.size()));
            m_Words.push_back(std::move(word));
        };
        for (size_t i = 0; i < line.size(); ++i) {
            const char32_t c = line[i];
            if (IsKeptEnder(c)) {
                add(i + 1, false);
                start = i + 1;
            } else if (IsDroppedEnder(c)) {
                // Nothing is added when no characters have gathered since the last ender. Leading
                // spaces therefore vanish and "a  b" is shown with a single space.
                if (i > start) add(i, true);
                start = i + 1;
            } else if (i + 1 == line.size()) {
                // The line's last word has no ender behind it and is closed here. Its appendSpace
                // does no harm, because Rebuild writes a space only before another word on the
                // same line.
                add(i + 1, true);
                start = i + 1;
            }
        }
    }

    for (Word& word : m_Words) {
        if (!word.isNonWhitespace) continue;
        // Tags are removed from the measured copy only; rawLogicalString keeps them for the label
        // to draw.
        std::string shown = richText ? std::regex_replace(word.rawLogicalString, RichTextTag(), "") : word.rawLogicalString;
        // Reordering can change which characters are drawn, so the width is taken from the
        // reordered form.
        if (service && TextUtility::IsAnyCharacterRightToLeft(shown)) shown = service->ApplyBiDi(shown);
        for (char32_t c : Unicode::DecodeUtf8(shown)) {
            if (c == kRightToLeftMark) continue;  // put in front by the reordering; draws nothing
            const ::Engine::GlyphInfo glyph = measure.metrics->Glyph(measure.font, c, measure.measureSize, measure.style);
            word.advance += glyph.advance;
            word.maxHeight = std::max(word.maxHeight, glyph.height);
        }
    }

    float line = 0;
    bool lineHasWord = false;
    // An empty text has no lines, while any other has one plus its breaks: "a\nb" has two.
    m_Logical.lines = logical.empty() ? 0 : 1;
    for (int index : order) {
        if (index < 0) {
            m_Logical.words.push_back(&LineBreak());
            m_Logical.longestLineLength = std::max(m_Logical.longestLineLength, line);
            line = 0;
            lineHasWord = false;
            ++m_Logical.lines;
            continue;
        }
        const Word& word = m_Words[static_cast<size_t>(index)];
        m_Logical.words.push_back(&word);
        // A space is counted before each word except the first on its line. Advances of 20 and 30
        // with a space of 4 make 54.
        line += (lineHasWord ? measure.space : 0) + word.advance;
        lineHasWord = true;
        m_Logical.longestWordLength = std::max(m_Logical.longestWordLength, word.advance);
    }
    m_Logical.longestLineLength = std::max(m_Logical.longestLineLength, line);
}

float LocalizedLabelController::LineHeightOf(const ::Engine::Font& font, const Measure& measure,
                                             ILocalizationService* service) const {
    float offset = 1;
    // A failed lookup resets the offset to 1, whatever the call may have left in it.
    if (service && !service->TryGetLineHeightOffset(font, offset)) offset = 1;
    return measure.fontLineHeight + offset;
}

// Fills each line up to the target and keeps the text's own breaks. With a space of 4, words of
// 30, 20 and 40 and a target of 60, the first two make 54; the third would reach 98, so it starts
// a second line. The longest line is then 54.
LocalizedLabelController::Paragraph LocalizedLabelController::GreedyBreak(const Paragraph& source, float target,
                                                                          float space) const {
    Paragraph out;
    out.longestWordLength = source.longestWordLength;
    out.lines = 1;
    out.words.reserve(source.words.size() + 8);
    float line = 0, pending = 0;
    bool lineHasWord = false;
    for (const Word* word : source.words) {
        if (word->isNewLine) {
            out.words.push_back(word);
            out.longestLineLength = std::max(out.longestLineLength, line);
            line = pending = 0;
            lineHasWord = false;
            ++out.lines;
            continue;
        }
        // Words of whitespace alone are left out of wrapped paragraphs.
        if (!word->isNonWhitespace) continue;
        // A word never breaks from an empty line: that would only add a blank line above it.
        if (lineHasWord && line + pending + word->advance > target) {
            out.words.push_back(&LineBreak());
            out.longestLineLength = std::max(out.longestLineLength, line);
            line = pending = 0;
            ++out.lines;
        }
        line += pending + word->advance;
        lineHasWord = true;
        out.words.push_back(word);
        // Held back until another word follows, so a trailing space never pushes a line over the
        // target.
        pending = word->appendSpace ? space : 0;
    }
    out.longestLineLength = std::max(out.longestLineLength, line);
    return out;
}

::Engine::Vector2 LocalizedLabelController::Bounds(const Paragraph& paragraph, const Measure& measure) const {
    float longest = 0, line = 0;
    bool first = true;
    for (const Word* word : paragraph.words) {
        if (word->isNewLine) {
            longest = std::max(longest, line);
            line = 0;
            first = true;
            continue;
        }
        if (word->isNonWhitespace && !first) line += measure.space;
        line += word->advance;
        first = false;
    }
    longest = std::max(longest, line);
    const float lines = static_cast<float>(paragraph.lines);
    const float s = measure.pixelScale;
    // A dynamic font is measured at the label's size, so the line height carries over directly: at
    // size 20 with a height of 24, two lines at spacing 1 and pixel scale 1 take 48.
    if (measure.dynamic) {
        const float perSize = measure.measureSize > 0 ? measure.realLineHeight / static_cast<float>(measure.measureSize) : 0;
        return {s * longest, s * perSize * static_cast<float>(measure.labelSize) * lines * measure.lineSpacing};
    }
    // A fixed font is measured at its own size and scaled to the label's: label size 30 over a
    // native 20 gives 1.5, so a length of 100 becomes 150 before the pixel scale.
    const float ratio = measure.measureSize > 0 ? static_cast<float>(measure.labelSize) / static_cast<float>(measure.measureSize) : 1;
    return {s * ratio * longest, s * ratio * measure.fontLineHeight * lines * measure.lineSpacing};
}

// Returns the factor that makes the paragraph fit, never above 1. Bounds of 250 by 40 in a box of
// 200 by 50 give 0.8 for the width and 1.25 for the height, so 0.8 is used.
float LocalizedLabelController::FitScale(const Paragraph& paragraph, const Measure& measure) const {
    if (paragraph.lines <= 0) return 0;
    const ::Engine::Vector2 size = Bounds(paragraph, measure);
    // An empty extent fits any box; a box without room fits nothing.
    const float byHeight = size.y > 0 ? measure.maxHeight / size.y : 1;
    const float byWidth = size.x > 0 ? measure.maxWidth / size.x : 1;
    return std::min({byHeight, byWidth, 1.f});
}

// Searches for the breaks that need the least shrinking. It starts from the unwrapped text as the
// best so far and tries ever shorter lines, which need less width but more height. In other wrap
// modes the text is only shrunk.
void LocalizedLabelController::Wrap(const Paragraph& unwrapped, const Measure& measure, Paragraph& chosen,
                                    float& scale) const {
    chosen = unwrapped;
    scale = FitScale(unwrapped, measure);
    if (m_WrapMode != WrapMode::Allowed) return;
    if (scale >= 1) {
        scale = 1;
        return;
    }
    // A worse fit may be followed by a better one, so some misses are tolerated, more of them for
    // longer words. A longest word of 50 gives 50 / 6 + 1 = 9, and the tenth miss since the last
    // improvement ends the search.
    const int allowedMisses = static_cast<int>(unwrapped.longestWordLength) / static_cast<int>(kWrapStep) + 1;
    int misses = 0;
    float target = unwrapped.longestLineLength - kWrapStep;
    // No line can be shorter than the longest word, so targets close to it are not tried.
    while (target > unwrapped.longestWordLength + kWrapStep) {
        Paragraph wrapped = GreedyBreak(unwrapped, target, measure.space);
        // Shorter targets do not bring the line count down again, so the search ends here. A limit
        // of 0 or less means no limit, and the text's own breaks count towards it.
        if (m_MaxWrapLines > 0 && wrapped.lines > m_MaxWrapLines) break;
        const float fit = FitScale(wrapped, measure);
        const float wrappedLongest = wrapped.longestLineLength;
        // Ties are neither misses nor improvements, so the earlier paragraph with the longer
        // target is kept.
        if (std::abs(fit - scale) <= FLT_MIN) {
            // as good as the best: try the next length
        } else if (fit < scale) {
            if (++misses > allowedMisses) break;
        } else {
            chosen = std::move(wrapped);
            scale = fit;
            misses = 0;
            if (scale >= 1) {
                scale = 1;
                return;
            }
        }
        // Targets between the longest line reached and the current one would give the same breaks,
        // so they are skipped: after a target of 194 with a longest line of 150, the next is 144.
        // The drop of at least one step each time also makes the loop end.
        target = std::min(wrappedLongest, target) - kWrapStep;
    }
}

std::string LocalizedLabelController::Rebuild(const Paragraph& paragraph, bool firstRightToLeft) const {
    std::string out;
    const Word* previous = nullptr;
    for (const Word* word : paragraph.words) {
        if (word->isNewLine) {
            out += '\n';
            // A wrapped line may begin with a number or a Latin word; the mark makes it open with
            // a strong right-to-left character. The first line already starts with one.
            if (firstRightToLeft) out += "\u200F";
            // Forgetting the previous word keeps a space from being written at the start of the
            // new line.
            previous = nullptr;
            continue;
        }
        if (previous && previous->appendSpace) out += ' ';
        out += word->rawLogicalString;
        previous = word;
    }
    return out;
}

void LocalizedLabelController::UpdateIfDirty() {
    if (!m_IsDirty) return;
    // Each early return leaves the flag set, so the work is put off and not lost.
    if (!m_Label || !m_Label->IsActive() || !m_Label->Metrics()) return;
    Core* core = Core::Current();
    // Without the framework in this run there is nothing to wait for: keys are shown as they are.
    if (core && !core->Initialized()) return;
    ILocalizationService* service = core ? core->FindService<ILocalizationService>() : nullptr;
    Register(service);

    const ILanguage* language = service ? service->ActiveLanguage() : nullptr;
    const std::string locale = language ? language->GetCultureInfo().Name() : std::string();
    // The case is applied after formatting, so it changes the parameters' text too, by the rules
    // of the active language's culture.
    const std::string text = TextUtility::ToCase(GetTranslatedString(), m_CaseFormat, locale);

    const bool rightToLeft = TextUtility::IsAnyCharacterRightToLeft(text);
    const std::string visual = rightToLeft && service ? service->ApplyBiDi(text) : text;

    // The font has to be settled before the measuring below, which reads it back from the label.
    // An empty text leaves the current font alone.
    if (!visual.empty()) {
        const ::Engine::Font choice = ChooseFont(visual, service);
        if (!(m_Label->Font() == choice)) {
            m_Label->SetFont(choice);
            // OnDisable in the component relies on this to know whether the label's own font must
            // be put back.
            m_UsingReplacementFont = !(choice == m_InitialFont);
        }
    }

    Measure measure;
    measure.metrics = m_Label->Metrics();
    measure.font = m_Label->Font();
    measure.style = m_Label->FontStyle();
    measure.dynamic = measure.metrics->IsDynamic(measure.font);
    measure.labelSize = m_Label->FontSize();
    const int native = measure.metrics->NativeSize(measure.font);
    // A fixed font that reports no native size is measured at the label's size, which makes the
    // ratio in Bounds 1.
    measure.measureSize = measure.dynamic || native <= 0 ? measure.labelSize : native;
    measure.pixelScale = m_Label->FontPixelScale();
    measure.lineSpacing = m_Label->LineSpacing();
    measure.maxWidth = m_Label->MaximumWidth();
    measure.maxHeight = m_Label->MaximumHeight();
    // Glyphs are prepared by the metrics themselves as they are measured.
    measure.space = measure.metrics->Glyph(measure.font, U' ', measure.measureSize, measure.style).advance;
    measure.fontLineHeight = measure.metrics->LineHeight(measure.font, measure.measureSize, measure.style);

    // Built from the logical text and not from the reordered one, since lines have to break in
    // reading order.
    BuildStructure(text, measure, service);
    measure.realLineHeight = LineHeightOf(measure.font, measure, service);

    Paragraph chosen;
    float scale = 1;
    // A label that does not resize keeps its own lines at scale 1, even when they run past the
    // box.
    if (m_Label->Resize() && !text.empty() && FitScale(m_Logical, measure) < 1) {
        Wrap(m_Logical, measure, chosen, scale);
    } else {
        chosen = m_Logical;
    }

    const ::Engine::Vector2 bounds = Bounds(chosen, measure);
    // The preferred size is that of the chosen lines before the scale is applied.
    m_PreferredWidth = bounds.x;
    m_PreferredHeight = bounds.y;

    const bool firstRightToLeft = !text.empty() && TextUtility::IsCharacterRAndAlCat(text, 0);
    std::string shown = Rebuild(chosen, firstRightToLeft);
    // Reordered only now, when the final breaks are known and each line holds its own words.
    if (rightToLeft && service) shown = service->ApplyBiDi(shown);

    m_Label->ApplyScale(scale);
    m_Label->SetText(shown);
    m_Label->Updated();
    // Cleared last, so an exception on the way leaves the label dirty for another try.
    m_IsDirty = false;
}

}  // namespace Vestra::Localization::Internal
