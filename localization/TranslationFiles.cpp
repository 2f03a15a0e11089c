#include "localization/TranslationFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "core/Config.h"
#include "engine/base/JsonText.h"
#include "localization/LanguageTranslationsCollection.h"
#include "localization/LocalizationConfigNode.h"
#include "logging/Log.h"

namespace Vestra::Localization {

namespace {

// Stands for a byte that is not UTF-8 so the rest of the file still parses; a noncharacter, which
// no real text holds, so the texts that had one are known and skipped.
constexpr std::string_view kBadByte = "\xEF\xB7\x90";  // U+FDD0

std::string MarkBadBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        size_t length = 1;
        while (length <= 4 && i + length <= bytes.size() && !::Engine::JsonText::IsUtf8(bytes.substr(i, length))) ++length;
        if (length > 4 || i + length > bytes.size()) {
            out += kBadByte;
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace

int TranslationFiles::LoadInto(Config& config, const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    int loaded = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (!in && !in.eof()) {
            Log::WarningFormat("Translations file '{0}' could not be read.", file.string());
            continue;
        }
        if (!::Engine::JsonText::IsUtf8(bytes)) bytes = MarkBadBytes(bytes);
        std::string error;
        std::optional<nlohmann::json> texts = ::Engine::JsonText::Parse(bytes, error);
        if (!texts || !texts->is_object()) {
            Log::WarningFormat("Translations file '{0}' skipped: {1}", file.string(),
                               texts ? std::string("it is not an object of texts") : error);
            continue;
        }
        const std::string language = LanguageTranslationsCollection::TreeName(file.stem().string());
        // Texts holding the stand-in of a bad byte are dropped by the collection's reading, by key.
        nlohmann::json clean = nlohmann::json::object();
        for (const auto& [key, value] : texts->items()) {
            const bool bad = key.find(kBadByte) != std::string::npos ||
                             (value.is_string() && value.get_ref<const std::string&>().find(kBadByte) != std::string::npos);
            if (bad) {
                Log::WarningFormat("Translation '{0}' of '{1}' skipped ({2}): the text is not valid UTF-8.", key, language,
                                   file.string());
                continue;
            }
            clean[key] = value;
        }
        const LanguageTranslationsCollection read =
            LanguageTranslationsCollection::FromTree(nlohmann::json{{language, std::move(clean)}}, file.string());
        config.AddPropertyTree(std::string(LocalizationConfigNode::Key) + "/" + LocalizationConfigNode::TRANSLATIONS_KEY +
                                   "/" + language,
                               PropertyTree(read.ToTree()[language]));
        ++loaded;
    }
    return loaded;
}

}  // namespace Vestra::Localization
