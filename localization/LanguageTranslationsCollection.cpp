/*
 * Converts between the configuration tree, language to key to text, and a list of languages with
 * their pairs. FromTree drops bad entries one by one with a warning, so a single mistake does not
 * lose the rest; ToTree writes the list back under names lowered by TreeName. FromTree keeps names
 * as spelled, so a round trip can change their case.
 */
#include "localization/LanguageTranslationsCollection.h"

#include "engine/base/JsonText.h"
#include "logging/Log.h"

namespace Vestra::Localization {

namespace {

// Begins with a space so that it fits straight after "skipped" in the messages, and is empty
// without a source.
std::string Described(std::string_view source) { return source.empty() ? std::string() : " (" + std::string(source) + ")"; }

}  // namespace

std::string LanguageTranslationsCollection::TreeName(std::string_view languageName) {
    std::string out(languageName);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

LanguageTranslationsCollection LanguageTranslationsCollection::FromTree(const nlohmann::json& tree,
                                                                        std::string_view source) {
    LanguageTranslationsCollection out;
    // Anything but an object gives an empty collection, without a warning.
    if (!tree.is_object()) return out;
    const std::string where = Described(source);
    for (const auto& [language, texts] : tree.items()) {
        if (!texts.is_object()) {
            Log::WarningFormat("Translations of '{0}' skipped{1}: they are {2}, not an object of texts.", language, where,
                               std::string(texts.type_name()));
            continue;
        }
        LanguageTranslations entry{language, {}};
        for (const auto& [key, value] : texts.items()) {
            const char* why = nullptr;
            // The type is tested first because get_ref throws on a value that is not a string.
            if (!value.is_string())
                why = "the text is not a string";
            else if (!::Engine::JsonText::IsUtf8(value.get_ref<const std::string&>()) || !::Engine::JsonText::IsUtf8(key))
                why = "the text is not valid UTF-8";
            if (why) {
                const std::string shownKey = ::Engine::JsonText::IsUtf8(key) ? key : std::string("(not UTF-8)");
                Log::WarningFormat("Translation '{0}' of '{1}' skipped{2}: {3}.", shownKey, language, where, why);
                continue;
            }
            entry.translations.push_back({key, value.get<std::string>()});
        }
        out.languages.push_back(std::move(entry));
    }
    return out;
}

nlohmann::json LanguageTranslationsCollection::ToTree() const {
    nlohmann::json tree = nlohmann::json::object();
    for (const LanguageTranslations& language : languages) {
        if (language.languageName.empty()) continue;
        // Names that differ only in ASCII case share a subtree: "English" and "ENGLISH" both go to
        // "english", and for a repeated key the later text wins. A new entry starts as null, so it
        // is made an object next.
        nlohmann::json& texts = tree[TreeName(language.languageName)];
        if (!texts.is_object()) texts = nlohmann::json::object();
        for (const TranslationKeyValue& pair : language.translations)
            if (!pair.key.empty()) texts[pair.key] = pair.value;
    }
    return tree;
}

void LanguageTranslationsCollection::ReadProperties(const nlohmann::json& tree, LanguageTranslationsCollection& record,
                                                    PropertyReader& reader) {
    // Replaces the record whole; languages it held before are not merged in.
    record = FromTree(tree, reader.Source());
}

}  // namespace Vestra::Localization
