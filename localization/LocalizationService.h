#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/CoreService.h"
#include "core/DataProperty.h"
#include "core/ILocalizationService.h"
#include "core/ServiceInitializationConfigurationAttribute.h"
#include "localization/BidiProcessor.h"
#include "localization/Language.h"
#include "localization/LocalizationConfigNode.h"

namespace Vestra {
class Config;
class Core;
}

namespace Vestra::Localization {

// Languages and their texts from the node "localization" (the shipped translation files laid
// over it at start), the active language chosen from the device language, the saved choice
// ("localeLang" in the data service) and the configured default, texts by key, observers of
// language changes, right-to-left display through FriBidi and the font check.
// Main thread only, apart from registering and unregistering observers.
class LocalizationService : public AsyncCoreService, public ILocalizationService {
public:
    using ServiceIdentifyingType = ILocalizationService;

    static constexpr const char* SAVED_LANGUAGE_KEY = "localeLang";
    static constexpr const char* NULL_LANGUAGE_ERROR =
        "Language to set is null, or the used language identifier is incorrect and the language is not defined in Config";

    explicit LocalizationService(Core& core);
    ~LocalizationService() override;

    void Initialize(Completion callback) override;
    void Deinitialize(Completion callback) override;

    const ILanguage* ActiveLanguage() const override { return m_ActiveLanguage; }
    const ILanguage* GetLanguage(std::string_view name) override;

    std::string GetString(std::string_view key) override;
    std::string GetString(std::string_view key, std::string_view languageName) override;
    std::string GetString(std::string_view key, const ILanguage* language) override;
    std::string GetStringFormat(std::string_view key, const std::vector<std::string>& values) override;
    bool TryGetString(std::string_view key, std::string& text) override;
    bool TryGetString(std::string_view key, std::string_view languageName, std::string& text) override;
    bool TryGetString(std::string_view key, const ILanguage* language, std::string& text) override;
    bool TryGetStringFormat(std::string_view key, std::string& text, const std::vector<std::string>& values) override;

    std::string ApplyBiDi(std::string_view text) override;
    std::string ApplyBiDi(std::string_view text, const ILanguage* language) override;

    void SetActiveLanguage(const ILanguage* language) override;
    void SetActiveLanguage(std::string_view name) override;
    void SetActiveLanguage(int deviceLanguage) override;

    std::vector<std::string> GetAllLanguageNames() const override;
    std::vector<const ILanguage*> GetAllLanguages() const override;
    std::vector<std::string> GetAllLocales(std::string_view languageName) override;
    std::vector<std::string> GetAllLocales() override;
    std::vector<std::string> GetAllStrings(const ILanguage* language) override;
    std::vector<std::string> GetAllStrings() override;

    bool ValidateFont(const ::Engine::Font& font, std::string_view languageName) override;
    bool FontSupportsLanguage(const ::Engine::Font& font, const ILanguage* language) override;
    ::Engine::Font ValidateFontForCurrentLanguage(const ::Engine::Font& font) override;
    bool TryGetLineHeightOffset(const ::Engine::Font& font, float& offset) const override;

    void RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) override;
    void UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) override;

    const LocalizationConfigNode& ConfigNode() const { return m_ConfigNode; }
    // The saved choice, as read or last written.
    std::string SavedLanguage() const;
    BidiProcessor& Bidi() { return m_Bidi; }

private:
    // Per font: the languages examined and those found drawable.
    struct FontValidation {
        std::set<std::string> examined;
        std::set<std::string> supported;
    };

    void LoadBidiOptions();
    void LoadLanguages();
    // The shipped configuration's languages and fonts, laid over the store's.
    static void LoadShippedDefinitions(Config& config, const std::filesystem::path& seedFile);
    void ChooseStartingLanguage();
    void SetSavedLanguage(const std::string& name);
    bool IsSupportedLanguage(const ILanguage* language) const;
    // The stored text of a key, or none.
    const std::string* Find(std::string_view key, const ILanguage& language) const;
    bool Lookup(std::string_view key, const ILanguage* language, std::string& text, const char* caller);
    bool ScanLanguage(const ::Engine::Font& font, const ILanguage& language);

    Core& m_Core;
    LocalizationConfigNode m_ConfigNode;
    std::vector<std::unique_ptr<Language>> m_Languages;  // every configured one, in order
    std::vector<const Language*> m_SupportedLanguages;
    nlohmann::json m_Translations = nlohmann::json::object();  // language subtree -> key -> text
    const Language* m_ActiveLanguage = nullptr;

    Data::DataProperty<std::string> m_SavedLanguage;
    bool m_HasDataService = false;
    std::string m_MemorySavedLanguage;  // without a data service
    std::string m_DataContainerKey;

    mutable std::mutex m_ObserversMutex;
    std::vector<ILanguageChangeObserver*> m_Observers;  // each once, in registration order

    std::map<std::vector<std::string>, FontValidation> m_FontValidation;
    BidiProcessor m_Bidi;
};

}  // namespace Vestra::Localization
