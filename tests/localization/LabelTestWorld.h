/*
 * Provides a world for testing labels: a runtime with predictable text measurements and a
 * localization service whose texts, font support and reordering a test can script and inspect.
 * LabelWorld installs a factory for the service, and StartFramework stores the texts before
 * initializing the framework, so the service has them from its first moment. Labels then ask the
 * service for texts and register as observers, and a language change calls them back. The service
 * records what it was asked to reorder and how many observers it holds, which lets a test check a
 * label's behaviour from outside.
 */
#pragma once
// A runtime with the UI on fixed font metrics, the publisher framework holding a scripted
// localization service (languages English, Turkish, Arabic and Chinese with the texts the test
// gives), and one text element in a box of the test's size.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Core.h"
#include "core/CoreService.h"
#include "core/ILocalizationService.h"
#include "core/TextUtilityUnicode.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FixedFontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"
#include "fixtures/TestEngine.h"
#include "logging/MessageArgs.h"

namespace LabelTest {

using Vestra::Localization::ILanguage;
using Vestra::Localization::ILanguageChangeObserver;
namespace Unicode = Vestra::TextUtilityUnicode;

// A plain value holder. The translated name is the same as the name, and the culture is built from
// a tag such as "tr-TR".
class FakeLanguage : public ILanguage {
public:
    FakeLanguage(std::string name, std::string culture, bool rightToLeft)
        : m_Name(std::move(name)), m_Culture(std::move(culture)), m_RightToLeft(rightToLeft) {}
    const std::string& Name() const override { return m_Name; }
    const std::string& TranslatedName() const override { return m_Name; }
    bool RightToLeft() const override { return m_RightToLeft; }
    const Vestra::CultureInfo& GetCultureInfo() const override { return m_Culture; }

private:
    std::string m_Name;
    Vestra::CultureInfo m_Culture;
    bool m_RightToLeft;
};

// Texts by language and key; reorders by reversing each line (marking a right-to-left start),
// which is enough to tell logical from visual order; a font supports a language when the
// metrics have every character of its texts, unless listed as unsupported.
class FakeLocalizationService : public Vestra::CoreService, public Vestra::Localization::ILocalizationService {
public:
    explicit FakeLocalizationService(Engine::FontMetrics& metrics) : m_Metrics(metrics) {
        m_Languages.push_back(std::make_unique<FakeLanguage>("English", "en-US", false));
        m_Languages.push_back(std::make_unique<FakeLanguage>("Turkish", "tr-TR", false));
        m_Languages.push_back(std::make_unique<FakeLanguage>("Arabic", "ar-SA", true));
        m_Languages.push_back(std::make_unique<FakeLanguage>("ChineseSimplified", "zh-CN", false));
        // English is first and so starts out active. The languages are held by pointer, so
        // m_Active and pointers handed to callers stay valid as the list grows.
        m_Active = m_Languages.front().get();
    }

    // Language names are matched with exact case here, as in GetLanguage. A test may also edit the
    // map later, and the next lookup sees the change.
    std::map<std::string, std::map<std::string, std::string>> texts;  // language -> key -> text
    std::map<std::string, std::set<std::string>> unsupported;          // font name -> languages
    // Appended to on each call and never cleared here, so a test that looks at one step should
    // compare with the size before it or clear the list itself.
    std::vector<std::string> reordered;                                 // what ApplyBiDi was given

    const ILanguage* ActiveLanguage() const override { return m_Active; }
    const ILanguage* GetLanguage(std::string_view name) override {
        for (auto& language : m_Languages)
            if (language->Name() == name) return language.get();
        // An unknown name gives null, which the text lookups treat as a language without texts and
        // SetActiveLanguage refuses.
        return nullptr;
    }
    std::string GetString(std::string_view key) override { return GetString(key, m_Active); }
    std::string GetString(std::string_view key, std::string_view language) override {
        return GetString(key, GetLanguage(language));
    }
    std::string GetString(std::string_view key, const ILanguage* language) override {
        std::string text;
        // The result can be ignored because TryGetString fills the text even when it fails: the
        // caller then gets the key back.
        TryGetString(key, language, text);
        return text;
    }
    // Formats the active language's text. If the formatter throws, the raw text is returned, so a
    // bad phrase shows up in a label and does not end the test.
    std::string GetStringFormat(std::string_view key, const std::vector<std::string>& values) override {
        std::string text = GetString(key);
        std::vector<Vestra::FilteredLogger::FormatArg> args(values.begin(), values.end());
        try {
            return Vestra::FilteredLogger::FormatComposite(text, args);
        } catch (const std::exception&) {
            return text;
        }
    }
    bool TryGetString(std::string_view key, std::string& text) override { return TryGetString(key, m_Active, text); }
    bool TryGetString(std::string_view key, std::string_view language, std::string& text) override {
        return TryGetString(key, GetLanguage(language), text);
    }
    bool TryGetString(std::string_view key, const ILanguage* language, std::string& text) override {
        // Set before any early return, so each failure leaves the key in the output. Asking for
        // "title" with no such text gives false and "title".
        text = std::string(key);
        if (!language) return false;
        // Looked up with find, since indexing the map would add an empty language to what the test
        // set up.
        auto lang = texts.find(language->Name());
        if (lang == texts.end()) return false;
        auto it = lang->second.find(std::string(key));
        if (it == lang->second.end()) return false;
        text = it->second;
        return true;
    }
    bool TryGetStringFormat(std::string_view key, std::string& text, const std::vector<std::string>& values) override {
        const bool found = TryGetString(key, text);
        // Formatting runs even when the key was not found, and then works on the key itself. The
        // return value still tells whether a text existed.
        text = GetStringFormat(key, values);
        return found;
    }
    std::string ApplyBiDi(std::string_view text) override {
        // Recorded before any change, so the list holds the logical text exactly as the caller
        // passed it.
        reordered.emplace_back(text);
        std::u32string logical = Unicode::DecodeUtf8(text);
        // Only the first character of the whole text decides, and the mark goes in once. With two
        // lines AB and CD of right-to-left letters the result is B, A, mark, line break, D, C.
        if (!logical.empty() && Unicode::IsRightToLeft(logical.front())) logical.insert(logical.begin(), 0x200F);
        std::u32string visual;
        size_t start = 0;
        while (true) {
            // Not finding a line break means this is the last line. After a trailing break the
            // last line is empty, so "ab" with a break after it becomes "ba" with the break kept.
            const size_t end = logical.find(U'\n', start);
            std::u32string line = logical.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
            // Reverses code points, with no shaping and no care for digits or Latin words: "a 12"
            // comes out as "21 a". Expected values in tests must be written for this simple rule.
            visual.append(line.rbegin(), line.rend());
            if (end == std::u32string::npos) break;
            visual.push_back(U'\n');
            start = end + 1;
        }
        return Unicode::EncodeUtf8(visual);
    }
    // The language has no effect, but the call is recorded like the other one.
    std::string ApplyBiDi(std::string_view text, const ILanguage*) override { return ApplyBiDi(text); }
    void SetActiveLanguage(const ILanguage* language) override {
        if (!language) throw std::invalid_argument("language");
        // Choosing the language already active notifies nobody, so a test that waits for a
        // callback must switch to a different one.
        if (language == m_Active) return;
        // Changed before the callbacks, so an observer that fetches its text while being notified
        // already gets the new language.
        m_Active = language;
        // Iterates over a copy because an observer may register or unregister during its callback,
        // which would disturb iteration over the live set. The event is raised after all observers
        // have been called.
        const std::set<ILanguageChangeObserver*> copy = m_Observers;
        for (ILanguageChangeObserver* observer : copy) observer->OnLanguageChanged(*language);
        LanguageChanged.Invoke(*language);
    }
    // An unknown name becomes null here and so ends in the exception above.
    void SetActiveLanguage(std::string_view name) override { SetActiveLanguage(GetLanguage(name)); }
    void SetActiveLanguage(int) override {}
    std::vector<std::string> GetAllLanguageNames() const override { return {}; }
    std::vector<const ILanguage*> GetAllLanguages() const override { return {}; }
    std::vector<std::string> GetAllLocales(std::string_view) override { return {}; }
    std::vector<std::string> GetAllLocales() override { return {}; }
    std::vector<std::string> GetAllStrings(const ILanguage* language) override {
        std::vector<std::string> out;
        // The check comes before the indexing below, so asking about a language without texts adds
        // no entry to the map.
        if (!language || !texts.count(language->Name())) return out;
        for (auto& [key, text] : texts[language->Name()]) out.push_back(text);
        return out;
    }
    std::vector<std::string> GetAllStrings() override { return GetAllStrings(m_Active); }
    bool ValidateFont(const Engine::Font& font, std::string_view name) override {
        return FontSupportsLanguage(font, GetLanguage(name));
    }
    bool FontSupportsLanguage(const Engine::Font& font, const ILanguage* language) override {
        // The explicit list wins over the metrics, so a test can refuse a font that has every
        // glyph.
        if (unsupported[font.Name()].count(language->Name())) return false;
        // Braces are skipped as placeholder syntax, but the digit in {0} is still looked up in the
        // font. A language without texts is supported by any font not listed above.
        for (const std::string& text : GetAllStrings(language))
            for (char32_t c : Unicode::DecodeUtf8(text))
                if (c != '{' && c != '}' && !m_Metrics.HasCharacter(font, c)) return false;
        return true;
    }
    // The font is handed back unchanged, so this service never replaces a label's font by itself.
    Engine::Font ValidateFontForCurrentLanguage(const Engine::Font& font) override { return font; }
    bool TryGetLineHeightOffset(const Engine::Font&, float&) const override { return false; }
    // Stores the observer's address without owning it, so the observer has to unregister before it
    // is destroyed. Registering twice keeps one entry but calls back both times.
    void RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) override {
        m_Observers.insert(&observer);
        observer.OnRegisteredToLanguageChanges();
    }
    void UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) override {
        m_Observers.erase(&observer);
        observer.OnUnregisteredFromLanguageChanges();
    }
    // Lets a test see whether a label has registered, and whether it let go again when disabled or
    // destroyed.
    size_t ObserverCount() const { return m_Observers.size(); }

private:
    Engine::FontMetrics& m_Metrics;
    std::vector<std::unique_ptr<FakeLanguage>> m_Languages;
    const ILanguage* m_Active = nullptr;
    std::set<ILanguageChangeObserver*> m_Observers;
};

// FixedFontMetrics at size 20: 10 pixels a character (20 for CJK), lines of 24 (25 with the
// offset a font without configuration gets). The UI font draws Latin only.
class LabelWorld {
public:
    static constexpr int kSize = 20;

    // Passing false leaves the framework unstarted, so a test can add labels first and start it
    // later. Service() must not be used until StartFramework has run.
    explicit LabelWorld(bool startFramework = true) {
        m_Runtime = Fixtures::BuildRuntime(Engine::RuntimeConfig{.dataDirectory = m_Data.Path()});
        m_Metrics = std::make_shared<Engine::FixedFontMetrics>();
        // The first range takes in the Turkish letters and the second the right-to-left mark.
        // Arabic and Chinese letters lie outside both, so texts in those languages make the UI
        // font unsupported.
        m_Metrics->SetCoverage(Engine::Font::UI_FAMILY, {{0x20, 0x24F}, {0x2000, 0x206F}});
        m_Runtime->GetSystem<Engine::UISystem>()->SetFontMetrics(m_Metrics);
        m_Core = &m_Runtime->AddSystem<Vestra::Core>(*m_Runtime);
        m_Core->Install<FakeLocalizationService>()
            .As<Vestra::Localization::ILocalizationService>()
            .Factory([this](Vestra::Core&) {
                auto service = std::make_unique<FakeLocalizationService>(*m_Metrics);
                service->texts = m_Seed;
                // The framework takes ownership of the service; this pointer only gives tests
                // access to it.
                m_Service = service.get();
                return service;
            });
        if (startFramework) StartFramework();
    }

    using Texts = std::map<std::string, std::map<std::string, std::string>>;
    // Starts the framework, whose service holds these texts from its start.
    void StartFramework(Texts texts = {}) {
        // Must come before Initialize, because the factory copies the texts from here when it
        // builds the service.
        m_Seed = std::move(texts);
        m_Core->Initialize();
    }

    Engine::Runtime& Runtime() { return *m_Runtime; }
    Vestra::Core& Core() { return *m_Core; }
    FakeLocalizationService& Service() { return *m_Service; }
    Engine::FixedFontMetrics& Metrics() { return *m_Metrics; }

    // A text element of the label size in a box of that many canvas units.
    // On a canvas of one pixel a unit; with `onCanvas` false, a world text.
    Engine::Text& AddText(Engine::Vector2 box, std::string name = "Label", bool onCanvas = true) {
        // The canvas is made for the first label that needs one and shared by later ones. A world
        // text creates none and gets no parent.
        if (onCanvas && !m_Canvas) {
            Engine::GameObject& root = m_Runtime->CreateGameObject("Canvas");
            Engine::RectTransform::Require(root);
            root.AddComponent<Engine::Canvas>().m_ScaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
            m_Canvas = Engine::RefTo(&root);
        }
        Engine::GameObject& object = m_Runtime->CreateGameObject(std::move(name), onCanvas ? m_Canvas.Get() : nullptr);
        // The box is the size delta in canvas units; at the scale mode above, a box of 100 is ten
        // Latin characters wide at the label size.
        Engine::RectTransform::Require(object).m_SizeDelta = box;
        auto& text = object.AddComponent<Engine::Text>();
        text.m_FontSize = kSize;
        text.m_Font = Engine::Font::UI();
        return text;
    }

private:
    // Declared first, so the directory exists before the runtime is built on it and is removed
    // after the runtime has gone.
    Fixtures::TempDir m_Data{"labels"};
    std::unique_ptr<Engine::Runtime> m_Runtime;
    Engine::Ref<Engine::GameObject> m_Canvas;
    std::shared_ptr<Engine::FixedFontMetrics> m_Metrics;
    Vestra::Core* m_Core = nullptr;
    // Null until the factory has run.
    FakeLocalizationService* m_Service = nullptr;
    Texts m_Seed;
};

}  // namespace LabelTest
