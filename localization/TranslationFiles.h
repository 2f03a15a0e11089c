#pragma once
#include <filesystem>

namespace Vestra {
class Config;
}

namespace Vestra::Localization {

// The shipped translations: one file per language, <folder>/<language name in lower case>.json,
// a flat object of keys and texts.
class TranslationFiles {
public:
    static constexpr const char* FOLDER = "Localization/Translations";

    // Puts each file's texts into the configuration tree as "localization" /
    // "languageTranslationsCollection" / <language>, replacing what the store held for that
    // language, so a newer build's texts reach an install seeded by an older one. A file that
    // cannot be read or is not an object is skipped with a warning. Returns how many were put.
    static int LoadInto(Config& config, const std::filesystem::path& folder);
};

}  // namespace Vestra::Localization
