/*
 * Maps a locale to an entry of the platform's language list. Current passes the platform's culture
 * to FromCulture, which looks the language code up in kByCode; Chinese is decided earlier, from
 * the subtags of the full tag, because its code alone does not tell the script. Nothing is cached
 * here, so Current asks the locale provider again at each call. Identifier goes from a list number
 * to its name and takes no part in the detection.
 */
#include "localization/DeviceLanguage.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/SystemLocaleProvider.h"

namespace Vestra::Localization {

namespace {

// ISO 639 codes, with the older ones some platforms still report (iw, in, no).
constexpr std::pair<std::string_view, SystemLanguage> kByCode[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},     {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};

// Changes ASCII letters only, so the result does not depend on the process locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// Whether a subtag after the language is `wanted` (lower case): "zh-Hant-TW" has "hant" and "tw".
bool HasSubtag(std::string_view tag, std::string_view wanted) {
    // For "zh-Hant-TW", start = 2 and end = 7 give "Hant", then start = 7 with no further
    // separator gives "TW", and start = npos ends the loop. A tag without a separator, such as
    // "zh", has no subtags and returns false.
    size_t start = tag.find_first_of("-_");
    while (start != std::string_view::npos) {
        const size_t end = tag.find_first_of("-_", start + 1);
        if (Lower(tag.substr(start + 1, end == std::string_view::npos ? end : end - start - 1)) == wanted) return true;
        start = end;
    }
    return false;
}

}  // namespace

SystemLanguage DeviceLanguage::FromCulture(const CultureInfo& culture) {
    const std::string code = culture.TwoLetterISOLanguageName();
    if (code == "zh") {
        const std::string& tag = culture.Name();
        if (HasSubtag(tag, "hant") || HasSubtag(tag, "tw") || HasSubtag(tag, "hk") || HasSubtag(tag, "mo"))
            return SystemLanguage::ChineseTraditional;
        if (HasSubtag(tag, "hans") || HasSubtag(tag, "cn") || HasSubtag(tag, "sg"))
            return SystemLanguage::ChineseSimplified;
        // Neither a listed script nor a listed region: plain "zh" keeps the undivided entry.
        return SystemLanguage::Chinese;
    }
    // The comparison is exact, so the code must be in lower case. Several codes may share a
    // language ("no", "nb" and "nn" are Norwegian); one that is not listed, such as "hi", ends as
    // Unknown.
    for (const auto& [c, language] : kByCode)
        if (c == code) return language;
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceLanguage::Current() { return FromCulture(Metadata::SystemLocaleProvider::CultureInfo()); }

std::optional<std::string_view> DeviceLanguage::Identifier(int number) {
    // The upper bound follows the size of the name table. Negative numbers must be turned away
    // before the cast to size_t, which would make them huge.
    if (number < 0 || number >= static_cast<int>(kSystemLanguageNames.size())) return std::nullopt;
    return kSystemLanguageNames[static_cast<size_t>(number)];
}

}  // namespace Vestra::Localization
