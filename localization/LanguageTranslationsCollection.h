#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "core/PropertyReader.h"
#include "localization/LanguageTranslations.h"

namespace Vestra::Localization {

// Every language's texts. In the configuration tree: one subtree per language, named by the
// language name in lower case, mapping keys to texts.
struct LanguageTranslationsCollection {
    std::vector<LanguageTranslations> languages;

    // The subtree name of a language.
    static std::string TreeName(std::string_view languageName);

    // Reads the tree form. A language whose subtree is not an object, and a text that is not a
    // string or not valid UTF-8, is skipped with a warning naming the language and the key
    // (`source` says where the tree came from).
    static LanguageTranslationsCollection FromTree(const nlohmann::json& tree, std::string_view source);
    // The tree form; entries without a language name and pairs without a key are left out.
    nlohmann::json ToTree() const;

    static void ReadProperties(const nlohmann::json& tree, LanguageTranslationsCollection& record, PropertyReader& reader);
    friend void to_json(nlohmann::json& out, const LanguageTranslationsCollection& collection) { out = collection.ToTree(); }
};

}  // namespace Vestra::Localization
