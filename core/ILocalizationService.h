#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/ILanguage.h"
#include "core/ILanguageChangeObserver.h"
#include "engine/core/Event.h"
#include "engine/ui/Font.h"

namespace Vestra::Localization {

// Languages, translated texts by key, the active language and its observers, right-to-left
// display and the font check. It lives with the framework so that modules below the localization
// module (the privacy popup) can ask for texts. Looked up through the service registry; main
// thread only, apart from registering and unregistering observers.
class ILocalizationService {
public:
    virtual ~ILocalizationService() = default;

    // The active language, or none before start-up or without configured languages.
    virtual const ILanguage* ActiveLanguage() const = 0;
    virtual const ILanguage* GetLanguage(std::string_view name) = 0;

    virtual std::string GetString(std::string_view key) = 0;
    virtual std::string GetString(std::string_view key, std::string_view languageName) = 0;
    virtual std::string GetString(std::string_view key, const ILanguage* language) = 0;
    // The text with "{0}", "{1}"... filled in; a malformed text or a missing value is logged and
    // the raw text answered.
    virtual std::string GetStringFormat(std::string_view key, const std::vector<std::string>& values) = 0;
    virtual bool TryGetString(std::string_view key, std::string& text) = 0;
    virtual bool TryGetString(std::string_view key, std::string_view languageName, std::string& text) = 0;
    virtual bool TryGetString(std::string_view key, const ILanguage* language, std::string& text) = 0;
    virtual bool TryGetStringFormat(std::string_view key, std::string& text, const std::vector<std::string>& values) = 0;

    // Logical order to visual order, line by line, with Arabic shaping.
    virtual std::string ApplyBiDi(std::string_view text) = 0;
    virtual std::string ApplyBiDi(std::string_view text, const ILanguage* language) = 0;

    // Throws std::invalid_argument for no language.
    virtual void SetActiveLanguage(const ILanguage* language) = 0;
    virtual void SetActiveLanguage(std::string_view name) = 0;
    virtual void SetActiveLanguage(int deviceLanguage) = 0;

    virtual std::vector<std::string> GetAllLanguageNames() const = 0;
    virtual std::vector<const ILanguage*> GetAllLanguages() const = 0;
    virtual std::vector<std::string> GetAllLocales(std::string_view languageName) = 0;
    virtual std::vector<std::string> GetAllLocales() = 0;
    virtual std::vector<std::string> GetAllStrings(const ILanguage* language) = 0;
    virtual std::vector<std::string> GetAllStrings() = 0;

    virtual bool ValidateFont(const ::Engine::Font& font, std::string_view languageName) = 0;
    virtual bool FontSupportsLanguage(const ::Engine::Font& font, const ILanguage* language) = 0;
    virtual ::Engine::Font ValidateFontForCurrentLanguage(const ::Engine::Font& font) = 0;

    // The line height offset configured for the font's name, if any.
    virtual bool TryGetLineHeightOffset(const ::Engine::Font& font, float& offset) const = 0;

    virtual void RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) = 0;
    virtual void UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) = 0;

    ::Engine::Event<const ILanguage&> LanguageChanged;
};

}  // namespace Vestra::Localization
