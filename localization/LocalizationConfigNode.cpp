/*
 * Carries the localization settings between JSON and LocalizationConfigNode: ReadProperties fills
 * a record through the reader, and to_json writes the same twelve keys back. The two lists must
 * stay in step, since a field present in only one of them is lost on a round trip.
 */
#include "localization/LocalizationConfigNode.h"

namespace Vestra::Localization {

void LocalizationConfigNode::ReadProperties(const nlohmann::json& tree, LocalizationConfigNode& record,
                                            PropertyReader& reader) {
    reader.Field(tree, "useSystemLanguageDetectionInEditor", record.useSystemLanguageDetectionInEditor);
    reader.Field(tree, "languagesSheetUrl", record.languagesSheetUrl);
    reader.Field(tree, "languagesDocSheetName", record.languagesDocSheetName);
    reader.Field(tree, "translationsGoogleSheetCache", record.translationsGoogleSheetCache);
    reader.Field(tree, "forceEditorLanguage", record.forceEditorLanguage);
    reader.Field(tree, "activeEditorLanguage", record.activeEditorLanguage);
    reader.Field(tree, "forceDefaultLanguage", record.forceDefaultLanguage);
    reader.Field(tree, "defaultLanguage", record.defaultLanguage);
    reader.Field(tree, "returnDebugInfoInLocalizedStrings", record.returnDebugInfoInLocalizedStrings);
    reader.Field(tree, "languages", record.languages);
    // The key comes from the constant also used in to_json, so both directions agree on it.
    reader.Field(tree, TRANSLATIONS_KEY, record.languageTranslationsCollection);
    reader.Field(tree, "fontsConfiguration", record.fontsConfiguration);
}

// Every inner brace is a pair that starts with a string, which is why nlohmann::json builds an
// object here; one element of another shape would turn the whole value into an array. The
// assignment replaces whatever `out` held.
void to_json(nlohmann::json& out, const LocalizationConfigNode& node) {
    out = {{"useSystemLanguageDetectionInEditor", node.useSystemLanguageDetectionInEditor},
           {"languagesSheetUrl", node.languagesSheetUrl},
           {"languagesDocSheetName", node.languagesDocSheetName},
           {"translationsGoogleSheetCache", node.translationsGoogleSheetCache},
           {"forceEditorLanguage", node.forceEditorLanguage},
           {"activeEditorLanguage", node.activeEditorLanguage},
           {"forceDefaultLanguage", node.forceDefaultLanguage},
           {"defaultLanguage", node.defaultLanguage},
           {"returnDebugInfoInLocalizedStrings", node.returnDebugInfoInLocalizedStrings},
           {"languages", node.languages},
           {LocalizationConfigNode::TRANSLATIONS_KEY, node.languageTranslationsCollection},
           {"fontsConfiguration", node.fontsConfiguration}};
}

}  // namespace Vestra::Localization
