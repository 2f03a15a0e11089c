#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ILanguageChangeObserver.h"
#include "core/TextCaseFormat.h"
#include "engine/base/Vector2.h"
#include "engine/ui/Font.h"
#include "localization/ILocalizedLabel.h"
#include "localization/WrapMode.h"

namespace Vestra::Localization {
class ILocalizationService;
}

namespace Vestra::Localization::Internal {

// Drives one label: the text for a key (or a literal text) with its parameters and case, a font
// that can draw it, right-to-left reordering, and wrapping and shrinking into the label's box.
// Lays the text out again whenever the active language changes. Main thread only.
class LocalizedLabelController : public ILanguageChangeObserver {
public:
    // One word of a text in logical order, measured in pixels at the label's size.
    struct Word {
        std::string rawLogicalString;
        bool isNewLine = false;
        bool appendSpace = false;  // a space followed it in the text
        bool isNonWhitespace = false;
        float advance = 0;    // sum of its glyph advances
        float maxHeight = 0;  // its tallest glyph
    };
    // Words in order with line-break words between lines; lengths in glyph-advance units.
    struct Paragraph {
        std::vector<const Word*> words;
        int lines = 0;
        float longestLineLength = 0;
        float longestWordLength = 0;
    };
    // The one word standing for every line break.
    static const Word& LineBreak();

    LocalizedLabelController();
    ~LocalizedLabelController() override;
    LocalizedLabelController(const LocalizedLabelController&) = delete;
    LocalizedLabelController& operator=(const LocalizedLabelController&) = delete;

    // Binds the label and remembers its font as the initial one; registers for language changes.
    void Initialize(ILocalizedLabel& label);
    void Deinitialize();

    // A key to look up; none logs a warning and is taken as empty.
    void SetText(std::optional<std::string_view> key);
    void SetText(std::optional<std::string_view> key, std::string p0);
    void SetText(std::optional<std::string_view> key, std::string p0, std::string p1);
    void SetText(std::optional<std::string_view> key, std::string p0, std::string p1, std::string p2);
    void SetText(std::optional<std::string_view> key, const std::vector<std::string>& parameters);
    // A literal text shown as it is (after formatting); none logs a warning and is taken as empty.
    void SetNonLocalizedText(std::optional<std::string_view> text);
    void SetNonLocalizedText(std::optional<std::string_view> text, std::string p0);
    void SetNonLocalizedText(std::optional<std::string_view> text, std::string p0, std::string p1);
    void SetNonLocalizedText(std::optional<std::string_view> text, std::string p0, std::string p1, std::string p2);
    void SetNonLocalizedText(std::optional<std::string_view> text, const std::vector<std::string>& parameters);
    // Overwrite positions from 0 (appending past the end); later positions are kept.
    void SetParameters(std::string p0);
    void SetParameters(std::string p0, std::string p1);
    void SetParameters(std::string p0, std::string p1, std::string p2);
    void SetParameters(const std::vector<std::string>& parameters);
    // Fails with std::invalid_argument for a negative index; pads with empty texts up to it.
    void SetParameterValue(int index, std::string value);
    void MarkDirty();

    const ::Engine::Font& InitialFont() const { return m_InitialFont; }
    void SetInitialFont(const ::Engine::Font& font);
    bool UseLanguageFontForNonLocalized() const { return m_UseLanguageFontForNonLocalized; }
    void SetUseLanguageFontForNonLocalized(bool use);
    const std::string& localeKey() const { return m_LocalizedStringKey; }

    // The layout settings and whole inputs at once, laid out at the next update (MarkDirty), so
    // that a label loaded from a scene is laid out once.
    void SetWrapMode(WrapMode mode) { m_WrapMode = mode; m_IsDirty = true; }
    void SetMaxWrapLines(int lines) { m_MaxWrapLines = lines; m_IsDirty = true; }
    void SetCaseFormat(TextCaseFormat format) { m_CaseFormat = format; m_IsDirty = true; }
    void AssignKey(std::string key, std::vector<std::string> parameters);
    void AssignLiteral(std::string text, std::vector<std::string> parameters);

    WrapMode GetWrapMode() const { return m_WrapMode; }
    int MaxWrapLines() const { return m_MaxWrapLines; }
    TextCaseFormat CaseFormat() const { return m_CaseFormat; }
    bool UseNonLocalizedTextInput() const { return m_UseNonLocalizedTextInput; }
    const std::string& NonLocalizedText() const { return m_NonLocalizedText; }
    const std::vector<std::string>& Parameters() const { return m_Parameters; }
    bool UsingReplacementFont() const { return m_UsingReplacementFont; }
    bool RegisteredInLocalizationService() const { return m_RegisteredInLocalizationService; }
    bool IsDirty() const { return m_IsDirty; }
    float PreferredWidth() const { return m_PreferredWidth; }
    float PreferredHeight() const { return m_PreferredHeight; }
    // The label decides by its content whether to reorder.
    bool ApplyBiDi() const { return false; }

    // Lays the text out when something changed since the last layout.
    void UpdateIfDirty();
    // The text before casing, reordering and fitting.
    std::string GetTranslatedString() const;

    void OnRegisteredToLanguageChanges() override;
    void OnUnregisteredFromLanguageChanges() override;
    void OnLanguageChanged() override;
    void OnLanguageChanged(const ILanguage& language) override;

private:
    struct Measure;

    void Warn(const char* message) const;  // with the label's object as context
    void SetKey(std::optional<std::string_view> key);
    void SetLiteral(std::optional<std::string_view> text);
    void Overwrite(std::initializer_list<std::string*> values);
    std::string Format(const std::string& text) const;
    ::Engine::Font ChooseFont(const std::string& visual, ILocalizationService* service) const;
    void BuildStructure(const std::string& text, const Measure& measure, ILocalizationService* service);
    float LineHeightOf(const ::Engine::Font& font, const Measure& measure, ILocalizationService* service) const;

    Paragraph GreedyBreak(const Paragraph& source, float target, float space) const;
    void Wrap(const Paragraph& unwrapped, const Measure& measure, Paragraph& chosen, float& scale) const;
    ::Engine::Vector2 Bounds(const Paragraph& paragraph, const Measure& measure) const;
    float FitScale(const Paragraph& paragraph, const Measure& measure) const;
    std::string Rebuild(const Paragraph& paragraph, bool firstRightToLeft) const;
    void Register(ILocalizationService* service);

    WrapMode m_WrapMode = WrapMode::Allowed;
    int m_MaxWrapLines = 0;
    TextCaseFormat m_CaseFormat = TextCaseFormat::Raw;
    bool m_UseNonLocalizedTextInput = false;
    std::string m_NonLocalizedText;
    bool m_UseLanguageFontForNonLocalized = true;
    std::string m_LocalizedStringKey;
    std::vector<std::string> m_Parameters;
    ::Engine::Font m_InitialFont;
    bool m_UsingReplacementFont = false;
    bool m_RegisteredInLocalizationService = false;
    bool m_IsDirty = true;
    float m_PreferredWidth = 0;
    float m_PreferredHeight = 0;
    // The label is owned with the controller (one component holds both) and unbound before it goes.
    ILocalizedLabel* m_Label = nullptr;

    std::vector<Word> m_Words;  // the words of the last layout, which the paragraphs point into
    Paragraph m_Logical;
};

}  // namespace Vestra::Localization::Internal
