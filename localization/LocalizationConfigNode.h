#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/ConfigNode.h"
#include "core/PropertyReader.h"
#include "localization/FontConfiguration.h"
#include "localization/Language.h"
#include "localization/LanguageTranslationsCollection.h"
#include "localization/TranslationsGoogleSheetCache.h"

namespace Vestra::Localization {

// The localization service's configuration, the node "localization" of the configuration store.
// It takes no part in sheet synchronisation and wants no external updates. The editor-only
// settings are carried for the editing tools: this program never runs inside an editor.
struct LocalizationConfigNode : ConfigNode {
    static constexpr const char* Key = "localization";
    static constexpr const char* DefaultNodeFileName = "Localization Config Node";
    static constexpr const char* TRANSLATIONS_KEY = "languageTranslationsCollection";

    bool useSystemLanguageDetectionInEditor = false;
    std::string languagesSheetUrl = "https://docs.google.com/spreadsheets/d/languages";
    std::string languagesDocSheetName = "languages";
    std::vector<TranslationsGoogleSheetCache> translationsGoogleSheetCache;
    bool forceEditorLanguage = false;
    std::string activeEditorLanguage = "English";
    bool forceDefaultLanguage = false;
    std::string defaultLanguage = "English";
    bool returnDebugInfoInLocalizedStrings = false;
    std::vector<Language> languages{Language("English", "English", "en-US")};
    LanguageTranslationsCollection languageTranslationsCollection;
    std::vector<FontConfiguration> fontsConfiguration{FontConfiguration{"Arial", 0.94873f, {}}};

    static void ReadProperties(const nlohmann::json& tree, LocalizationConfigNode& record, PropertyReader& reader);
    friend void to_json(nlohmann::json& out, const LocalizationConfigNode& node);
};

}  // namespace Vestra::Localization
