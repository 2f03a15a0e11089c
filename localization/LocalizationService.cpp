/*
 * Runs localization from start to shutdown. Initialize prepares the bidirectional processor,
 * merges the shipped definitions into the configuration, copies the result into m_ConfigNode,
 * m_Translations and m_Languages, and then picks a starting language. Text requests end in Lookup
 * and Find, which read m_Translations; language changes end in the pointer overload of
 * SetActiveLanguage, which saves the choice before it notifies anyone. Font checks scan a
 * language's texts once per font and keep the verdict. Language pointers handed out refer to
 * objects owned by m_Languages, so they last until LoadLanguages runs again or the service is
 * destroyed.
 */
#include "localization/LocalizationService.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/Core.h"
#include "core/IDataService.h"
#include "core/TextUtilityUnicode.h"
#include "engine/base/JsonText.h"
#include "engine/core/Runtime.h"
#include "engine/services/Resources.h"
#include "localization/DeviceLanguage.h"
#include "localization/FontUtility.h"
#include "localization/LanguageTranslationsCollection.h"
#include "localization/TranslationFiles.h"
#include "logging/Log.h"
#include "logging/MessageArgs.h"

namespace Vestra::Localization {

namespace {

// Folds A to Z only, whatever the C locale. Bytes of multibyte UTF-8 characters pass unchanged, so
// "ENGLISH" matches "english" but "É" does not match "é".
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The sizes are compared first because std::equal is given no end for `b` and would read past a
// shorter one.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Fills `options` from the resource; false with the reason when it cannot be read or parsed (the
// defaults then stay).
bool ReadBidiOptions(const ::Engine::Resources& resources, BidiOptions& options, std::string& why) {
    std::optional<std::string> text = resources.LoadText(BidiOptions::RESOURCE);
    if (!text) {
        why = "the file cannot be read";
        return false;
    }
    std::optional<nlohmann::json> tree = ::Engine::JsonText::Parse(*text, why);
    if (!tree) return false;
    // Valid JSON may still have an array or a number at its top; the reason then reads, for
    // example, "it holds array, not an object".
    if (!tree->is_object()) {
        why = std::string("it holds ") + tree->type_name() + ", not an object";
        return false;
    }
    PropertyReader reader((resources.Root() / BidiOptions::RESOURCE).string() + ".json");
    BidiOptions::ReadProperties(*tree, options, reader);
    return true;
}

// Turns one code point into UTF-8 for a log message. The view covers the parameter itself, which
// lives until the call has returned.
std::string Shown(char32_t c) { return TextUtilityUnicode::EncodeUtf8(std::u32string_view(&c, 1)); }

}  // namespace

LocalizationService::LocalizationService(Core& core) : m_Core(core) {}

LocalizationService::~LocalizationService() = default;

// The order matters: a language can be chosen only after the list is loaded, and choosing one
// notifies observers, which may ask for display text and so need the bidirectional options in
// place. With no configured language the choice is skipped, m_ActiveLanguage stays null and the
// callback still gets true.
void LocalizationService::Initialize(Completion callback) {
    LoadBidiOptions();
    LoadLanguages();
    if (!m_Languages.empty()) ChooseStartingLanguage();
    callback(true);
}

void LocalizationService::Deinitialize(Completion callback) {
    std::vector<ILanguageChangeObserver*> observers;
    {
        // The loop below needs a copy and a released lock: UnregisterILanguageChangeObserver takes
        // this same non-recursive mutex and erases from m_Observers, so iterating the member would
        // invalidate the iterators and keeping the lock would deadlock.
        std::lock_guard lock(m_ObserversMutex);
        observers = m_Observers;
    }
    for (ILanguageChangeObserver* observer : observers) UnregisterILanguageChangeObserver(*observer);
    callback(true);
}

// Every path reaches SetOptions and Prepare. A missing or unreadable resource is logged and leaves
// the default options in force, and a differing Unicode version only produces a warning.
void LocalizationService::LoadBidiOptions() {
    const auto resources = ::Engine::Resources::AtRoot(m_Core.GetRuntime().Config().contentDirectory);
    static constexpr const char* kExtensions[] = {"", ".json"};
    BidiOptions options;
    if (!resources.Locate(BidiOptions::RESOURCE, kExtensions)) {
        Log::Error("Could not find nbidi asset under Localization/nbidi!");
    } else if (std::string why; !ReadBidiOptions(resources, options, why)) {
        Log::Error("Could not read nbidi data.\n" + why);
    }
    if (options.unicodeVersion != fribidi_unicode_version)
        Log::WarningFormat("Localization/nbidi expects the bidirectional tables of Unicode {0}; FriBidi has Unicode {1}.",
                           options.unicodeVersion, std::string(fribidi_unicode_version));
    m_Bidi.SetOptions(std::move(options));
    m_Bidi.Prepare(BidiProcessor::PREPARED_LENGTH);
}

// Both merges into the store come before the node is deserialized, because m_ConfigNode and
// m_Translations are copies: anything laid over the store later would not show up in them.
void LocalizationService::LoadLanguages() {
    Config& config = m_Core.GetConfig();
    const std::filesystem::path& content = m_Core.GetRuntime().Config().contentDirectory;
    LoadShippedDefinitions(config, content / Config::FILE_NAME);
    TranslationFiles::LoadInto(config, content / TranslationFiles::FOLDER);
    m_ConfigNode = config.GetDeserializedPropertyTree<LocalizationConfigNode>();
    m_Translations = m_ConfigNode.languageTranslationsCollection.ToTree();
    m_Languages.clear();
    m_SupportedLanguages.clear();
    for (const Language& language : m_ConfigNode.languages) {
        // Each language gets its own heap object, so its address stays fixed while the vector
        // grows and m_SupportedLanguages and m_ActiveLanguage can hold plain pointers. Unsupported
        // languages are kept too, which lets GetLanguage tell them from unknown ones.
        m_Languages.push_back(std::make_unique<Language>(language));
        if (language.isSupported) m_SupportedLanguages.push_back(m_Languages.back().get());
    }
}

// Does nothing unless the seed file is a JSON object holding an object under the localization key.
// Just the two fields listed below are copied, and one absent from the file leaves the store's
// value alone.
void LocalizationService::LoadShippedDefinitions(Config& config, const std::filesystem::path& seedFile) {
    std::error_code ec;
    // The overload taking an error code reports failure as false instead of throwing, so an
    // inaccessible path counts as no file.
    if (!std::filesystem::is_regular_file(seedFile, ec)) return;
    std::ifstream in(seedFile, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::string error;
    const std::optional<nlohmann::json> seed = ::Engine::JsonText::Parse(bytes, error);
    if (!seed || !seed->is_object()) return;  // the store has already said what is wrong with it
    auto node = seed->find(LocalizationConfigNode::Key);
    if (node == seed->end() || !node->is_object()) return;
    // The languages and fonts belong to the build, like its texts: an install seeded by an older
    // build gets the languages added since.
    for (const char* field : {"languages", "fontsConfiguration"})
        if (auto value = node->find(field); value != node->end())
            config.AddProperty(std::string(LocalizationConfigNode::Key) + "/" + field, *value);
}

// Starts from the configured default if it is forced, otherwise from the device language; a saved
// choice then takes over. If that name is not usable, the configured default is tried, then the
// first supported language with "english" in its tree name, then the first supported one. For
// example, "Turkish" with no such language configured and a supported default "English" ends with
// "English" saved and active.
void LocalizationService::ChooseStartingLanguage() {
    const std::string initial = m_ConfigNode.forceDefaultLanguage ? m_ConfigNode.defaultLanguage
                                                                  : std::string(DeviceLanguage::Identifier(DeviceLanguage::Current()));
    Log::InfoFormat("Resolved initial language identifier: '{0}'.", initial);

    if (Data::IDataService* data = m_Core.FindService<Data::IDataService>()) {
        m_DataContainerKey = data->DefaultLocalContainerKey();
        m_SavedLanguage = data->GetProperty<std::string>(m_DataContainerKey, SAVED_LANGUAGE_KEY, initial);
        // An invalid property is treated like a missing data service: SavedLanguage and
        // SetSavedLanguage then work on m_MemorySavedLanguage, and the choice lasts only as long
        // as this object.
        m_HasDataService = m_SavedLanguage.IsValid();
    }
    if (!m_HasDataService) m_MemorySavedLanguage = initial;
    Log::InfoFormat("Language identifier after save: '{0}'.", SavedLanguage());

    if (!GetLanguage(SavedLanguage())) {
        std::string fallback = m_ConfigNode.defaultLanguage;
        if (!GetLanguage(fallback)) {
            fallback.clear();
            for (const Language* language : m_SupportedLanguages) {
                // The search is case-sensitive, so it matches only names that TreeName spells with
                // a lower-case "english"; the first in configuration order wins.
                if (LanguageTranslationsCollection::TreeName(language->name).find("english") != std::string::npos) {
                    fallback = language->name;
                    break;
                }
            }
            if (fallback.empty() && !m_SupportedLanguages.empty()) fallback = m_SupportedLanguages.front()->name;
        }
        // Without any supported language `fallback` is still empty here. The empty name is stored,
        // the lookup below finds nothing, and the service goes on with no active language.
        SetSavedLanguage(fallback);
        Log::InfoFormat("Language identifier after fallback: '{0}'.", SavedLanguage());
    }

    const std::string starting = SavedLanguage();
    Log::InfoFormat("Starting localization with language identifier '{0}'.", starting);
    // Null is tested here because SetActiveLanguage throws on it, and an exception would leave
    // Initialize before its callback is called.
    if (const ILanguage* language = GetLanguage(starting))
        SetActiveLanguage(language);
    else
        Log::Error(NULL_LANGUAGE_ERROR);
}

std::string LocalizationService::SavedLanguage() const {
    return m_HasDataService ? m_SavedLanguage.Value() : m_MemorySavedLanguage;
}

void LocalizationService::SetSavedLanguage(const std::string& name) {
    if (!m_HasDataService) {
        m_MemorySavedLanguage = name;
        return;
    }
    // An unchanged name is not written again. At start SetActiveLanguage usually passes back the
    // name just read, and this saves a disk write.
    if (m_SavedLanguage.HasValue() && m_SavedLanguage.Value() == name) return;
    m_SavedLanguage.SetValue(name);
    // Kept on disk at once: a choice made in the settings must survive the next start.
    if (Data::IDataService* data = m_Core.FindService<Data::IDataService>()) data->Save(m_DataContainerKey);
}

// Returns null for an unsupported language, with a warning, and for an unknown one, with an error.
// Callers differ in what they make of null: text lookups fall back to the key, while
// SetActiveLanguage and FontSupportsLanguage throw.
const ILanguage* LocalizationService::GetLanguage(std::string_view name) {
    for (const auto& language : m_Languages) {
        if (!EqualsIgnoringCase(language->name, name)) continue;
        if (!language->isSupported) {
            Log::WarningFormat("Language `{0}` is in config, but is unsupported.", language->name);
            return nullptr;
        }
        return language.get();
    }
    const std::string shown(name);
    Log::ErrorFormat("There's no language with identifier: '{0}' in the Localization Config Node.", shown);
    return nullptr;
}

// Compares addresses, not names, so a Language object built elsewhere is refused even under the
// same name. The cast in SetActiveLanguage relies on this.
bool LocalizationService::IsSupportedLanguage(const ILanguage* language) const {
    return std::find(m_SupportedLanguages.begin(), m_SupportedLanguages.end(), language) != m_SupportedLanguages.end();
}

void LocalizationService::SetActiveLanguage(const ILanguage* language) {
    if (!language) throw std::invalid_argument(std::string(NULL_LANGUAGE_ERROR) + " (Parameter 'language')");
    // Choosing the language that is already active neither saves nor notifies.
    if (language == m_ActiveLanguage) return;
    const bool configured =
        std::any_of(m_ConfigNode.languages.begin(), m_ConfigNode.languages.end(),
                    [&](const Language& l) { return EqualsIgnoringCase(l.name, language->Name()); });
    if (!IsSupportedLanguage(language) || !configured) {
        Log::ErrorFormat("Attempting to set language '{0}' but it is not defined in Config", language->Name());
        return;
    }
    // The downcast is valid because IsSupportedLanguage has found this very pointer among the
    // Language objects. The pointer and the saved name are set before the notifications, so an
    // observer that asks for a text already gets the new language.
    m_ActiveLanguage = static_cast<const Language*>(language);
    SetSavedLanguage(m_ActiveLanguage->name);

    // Notified from a copy, each only while still registered: an observer may unregister itself
    // or another one from inside the notification without upsetting the loop.
    std::vector<ILanguageChangeObserver*> observers;
    {
        std::lock_guard lock(m_ObserversMutex);
        observers = m_Observers;
    }
    for (ILanguageChangeObserver* observer : observers) {
        {
            // The lock covers the membership test only and is released before the callback, since
            // an observer that registers or unregisters from inside it needs the same mutex.
            // Observers added meanwhile are not in the copy and miss this round.
            std::lock_guard lock(m_ObserversMutex);
            if (std::find(m_Observers.begin(), m_Observers.end(), observer) == m_Observers.end()) continue;
        }
        // m_ActiveLanguage is read afresh for each observer: if one of them switches the language
        // again, those after it receive the newer language.
        observer->OnLanguageChanged(*m_ActiveLanguage);
    }
    if (const ILanguage* changed = GetLanguage(m_ActiveLanguage->name)) LanguageChanged.Invoke(*changed);
}

// A name that is unknown or unsupported becomes null here and so ends in std::invalid_argument, as
// does a device language without an identifier in the overload below.
void LocalizationService::SetActiveLanguage(std::string_view name) { SetActiveLanguage(GetLanguage(name)); }

void LocalizationService::SetActiveLanguage(int deviceLanguage) {
    const std::optional<std::string_view> identifier = DeviceLanguage::Identifier(deviceLanguage);
    SetActiveLanguage(identifier ? GetLanguage(*identifier) : nullptr);
}

// Looks up the language's subtree first and then the key, which must match exactly, case included.
// A value that is not a string counts as missing. The pointer refers into m_Translations and must
// not be kept across a reload.
const std::string* LocalizationService::Find(std::string_view key, const ILanguage& language) const {
    auto texts = m_Translations.find(LanguageTranslationsCollection::TreeName(language.Name()));
    if (texts == m_Translations.end() || !texts->is_object()) return nullptr;
    auto text = texts->find(key);
    if (text == texts->end() || !text->is_string()) return nullptr;
    return &text->get_ref<const std::string&>();
}

// Sets `text` in every case and returns true only for a stored text. An empty key gives an empty
// text; a null language or a missing key gives the key itself, so the gap shows on screen. With
// debug information on, "menu.play" missing from Turkish gives "key not found in lang Turkish /
// menu.play".
bool LocalizationService::Lookup(std::string_view key, const ILanguage* language, std::string& text, const char* caller) {
    const bool debug = m_ConfigNode.returnDebugInfoInLocalizedStrings;
    if (key.empty()) {
        text = debug ? "key is empty" : "";
        return false;
    }
    if (!language) {
        Log::WarningFormat("Language passed to '{0}' is null.", caller);
        text = debug ? "language is null / " + std::string(key) : std::string(key);
        return false;
    }
    if (const std::string* found = Find(key, *language)) {
        text = *found;
        return true;
    }
    const std::string shownKey(key);
    Log::WarningFormat("Key '{0}' not found in localization data for '{1}'", shownKey, language->Name());
    text = debug ? "key not found in lang " + language->Name() + " / " + shownKey : shownKey;
    return false;
}

std::string LocalizationService::GetString(std::string_view key) { return GetString(key, ActiveLanguage()); }

std::string LocalizationService::GetString(std::string_view key, std::string_view languageName) {
    return GetString(key, GetLanguage(languageName));
}

std::string LocalizationService::GetString(std::string_view key, const ILanguage* language) {
    std::string text;
    // The result can be ignored because a failed lookup has already put its substitute into
    // `text`.
    TryGetString(key, language, text);
    return text;
}

std::string LocalizationService::GetStringFormat(std::string_view key, const std::vector<std::string>& values) {
    std::string text;
    TryGetStringFormat(key, text, values);
    return text;
}

bool LocalizationService::TryGetString(std::string_view key, std::string& text) {
    return TryGetString(key, ActiveLanguage(), text);
}

bool LocalizationService::TryGetString(std::string_view key, std::string_view languageName, std::string& text) {
    return TryGetString(key, GetLanguage(languageName), text);
}

bool LocalizationService::TryGetString(std::string_view key, const ILanguage* language, std::string& text) {
    return Lookup(key, language, text, "TryGetString");
}

bool LocalizationService::TryGetStringFormat(std::string_view key, std::string& text,
                                             const std::vector<std::string>& values) {
    // On a miss the substitute is returned without formatting, so braces within a key are left
    // alone. Past this line the active language is known to be non-null, which the warning below
    // depends on.
    if (!Lookup(key, ActiveLanguage(), text, "TryGetStringFormat")) return false;
    std::vector<FilteredLogger::FormatArg> arguments(values.begin(), values.end());
    try {
        // With "{0} coins" and the value "5" this gives "5 coins". `text` is assigned only once
        // formatting has succeeded, so after an exception it still holds the stored text, and the
        // method returns true either way.
        text = FilteredLogger::FormatComposite(text, arguments);
    } catch (const std::exception& e) {
        // A translator's slip (an unbalanced brace, a placeholder past the values) shows the text as written.
        const std::string shownKey(key), why(e.what());
        Log::WarningFormat("Text '{0}' of '{1}' cannot be formatted and is shown as written: {2}", shownKey,
                           ActiveLanguage()->Name(), why);
    }
    return true;
}

std::string LocalizationService::ApplyBiDi(std::string_view text) { return m_Bidi.Apply(text); }

// The language has no influence: both overloads hand just the text to m_Bidi.
std::string LocalizationService::ApplyBiDi(std::string_view text, const ILanguage*) { return m_Bidi.Apply(text); }

std::vector<std::string> LocalizationService::GetAllLanguageNames() const {
    std::vector<std::string> names;
    for (const Language* language : m_SupportedLanguages) names.push_back(language->name);
    return names;
}

std::vector<const ILanguage*> LocalizationService::GetAllLanguages() const {
    return std::vector<const ILanguage*>(m_SupportedLanguages.begin(), m_SupportedLanguages.end());
}

// Gives the texts without their keys, in key order because nlohmann::json sorts its objects. A
// null language or one without texts gives an empty list.
std::vector<std::string> LocalizationService::GetAllStrings(const ILanguage* language) {
    std::vector<std::string> out;
    if (!language) return out;
    auto texts = m_Translations.find(LanguageTranslationsCollection::TreeName(language->Name()));
    if (texts == m_Translations.end() || !texts->is_object()) return out;
    for (const auto& value : *texts)
        if (value.is_string()) out.push_back(value.get<std::string>());
    return out;
}

std::vector<std::string> LocalizationService::GetAllStrings() { return GetAllStrings(ActiveLanguage()); }

// Returns the texts of the language, not locale tags; an unknown name gives an empty list.
std::vector<std::string> LocalizationService::GetAllLocales(std::string_view languageName) {
    return GetAllStrings(GetLanguage(languageName));
}

std::vector<std::string> LocalizationService::GetAllLocales() { return GetAllStrings(); }

bool LocalizationService::ValidateFont(const ::Engine::Font& font, std::string_view languageName) {
    return FontSupportsLanguage(font, GetLanguage(languageName));
}

// The configured exclusions come first and are checked on every call; they need no scan. After
// them the verdict is taken from m_FontValidation, or found by scanning all texts of the language.
// The cache key is what the font resolves to, so fonts that resolve alike share one verdict.
bool LocalizationService::FontSupportsLanguage(const ::Engine::Font& font, const ILanguage* language) {
    if (!language) throw std::invalid_argument("Language cannot be null (Parameter 'language')");
    const std::string fontName = font.Name();
    for (const FontConfiguration& configuration : m_ConfigNode.fontsConfiguration) {
        if (configuration.fontName != fontName) continue;
        for (const std::string& unsupported : configuration.unsupportedLanguages)
            if (EqualsIgnoringCase(unsupported, language->Name())) return false;
    }
    FontValidation& validation = m_FontValidation[font.Resolved()];
    const std::string name = LanguageTranslationsCollection::TreeName(language->Name());
    if (validation.examined.contains(name)) return validation.supported.contains(name);
    // Marked before the scan so that a failure is remembered as well: the next call finds the name
    // in `examined` but not in `supported` and returns false without scanning or warning again.
    validation.examined.insert(name);
    if (!ScanLanguage(font, *language)) return false;
    validation.supported.insert(name);
    return true;
}

// Checks every character a phrase can put on screen and stops at the first one the font lacks.
// Placeholders are skipped, since their content is replaced: "Hi {0}!" examines H, i, the space
// and the exclamation mark. Faulty braces are reported but do not fail the font.
bool LocalizationService::ScanLanguage(const ::Engine::Font& font, const ILanguage& language) {
    std::u32string shaped;
    for (const std::string& phrase : GetAllStrings(&language)) {
        const std::u32string text = TextUtilityUnicode::DecodeUtf8(phrase);
        // The forms FriBidi will draw (Arabic presentation forms, lam-alef ligatures) must be
        // in the font too, not only the letters as stored.
        m_Bidi.Shape(text, shaped);
        bool inPlaceholder = false, warned = false;
        // Warns at most once per phrase, however many braces are wrong.
        auto badBraces = [&] {
            if (!warned) Log::WarningFormat("Incorrect curly brackets sequence in phrase '{0}'", phrase);
            warned = true;
        };
        for (size_t i = 0; i < text.size(); ++i) {
            const char32_t c = text[i];
            const bool doubled = i + 1 < text.size() && text[i + 1] == c;
            // Inside a placeholder the first closing brace ends it, even a doubled one. In "{0}}"
            // the brace at index 2 warns and closes, and the one at index 3 is then examined as
            // ordinary text.
            if (inPlaceholder) {
                if (c == U'{') badBraces();
                if (c == U'}') {
                    if (doubled) badBraces();
                    inPlaceholder = false;
                }
                continue;
            }
            if (c == U'{' && !doubled) {
                inPlaceholder = true;
                continue;
            }
            if (c == U'}' && !doubled) badBraces();
            // Keeps the index of the first brace, because `i` moves on to the second before
            // `shaped` is read. Thus "{{x}}" examines one opening brace, x and one closing brace.
            const size_t at = i;
            if ((c == U'{' || c == U'}') && doubled) ++i;  // one literal brace, examined once
            // Indexing `shaped` by the position in `text` requires Shape to keep one entry for
            // each code point.
            for (char32_t drawn : {c, shaped[at]}) {
                // Shaping leaves this character as filler where a ligature has absorbed a letter,
                // and filler needs no glyph. If the phrase itself contains the character, it is
                // checked like any other.
                if (drawn == BidiProcessor::ZERO_WIDTH_NO_BREAK_SPACE && drawn != c) continue;
                if (Utility::FontUtility::FontHasCharacter(font, drawn)) continue;
                Log::WarningFormat("Unsupported character '{0}' ({1}) in text \"{2}\"", Shown(drawn),
                                   static_cast<uint32_t>(drawn), phrase);
                return false;
            }
        }
    }
    return true;
}

::Engine::Font LocalizationService::ValidateFontForCurrentLanguage(const ::Engine::Font& font) {
    // Before a language is active there is nothing to check against.
    if (!m_ActiveLanguage) return font;
    // The default font is returned without being checked against the language.
    return FontSupportsLanguage(font, m_ActiveLanguage) ? font : Utility::FontUtility::DefaultFont();
}

// The name must match exactly and the first matching entry wins. When none matches, `offset` keeps
// the caller's value.
bool LocalizationService::TryGetLineHeightOffset(const ::Engine::Font& font, float& offset) const {
    const std::string fontName = font.Name();
    for (const FontConfiguration& configuration : m_ConfigNode.fontsConfiguration) {
        if (configuration.fontName != fontName) continue;
        offset = configuration.lineHeightOffset;
        return true;
    }
    return false;
}

// Registering twice keeps one entry but calls the observer each time. The call is made outside the
// lock so that the observer may use the service's registration methods. Only a pointer is stored,
// so the observer must unregister before it is destroyed.
void LocalizationService::RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) {
    {
        std::lock_guard lock(m_ObserversMutex);
        if (std::find(m_Observers.begin(), m_Observers.end(), &observer) == m_Observers.end())
            m_Observers.push_back(&observer);
    }
    observer.OnRegisteredToLanguageChanges();
}

// The observer is told even if it was not registered. Removal also takes effect during a running
// notification, because SetActiveLanguage looks each observer up again before calling it.
void LocalizationService::UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) {
    {
        std::lock_guard lock(m_ObserversMutex);
        m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), &observer), m_Observers.end());
    }
    observer.OnUnregisteredFromLanguageChanges();
}

}  // namespace Vestra::Localization
