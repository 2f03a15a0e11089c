/*
 * Turns language names into tags and tags into cultures, with ICU as the judge of what exists.
 * FallbackTag searches a fixed table; Resolve parses a tag, checks its language and region, and
 * builds the culture from the canonical spelling. A check that fails gives the invariant culture,
 * so callers get a value rather than an error.
 */
#include "localization/LocaleTable.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <set>
#include <utility>

namespace Vestra::Localization {

namespace {

constexpr std::pair<std::string_view, std::string_view> kFallback[] = {
    {"English", "en-US"},           {"Hindi", "hi-IN"},   {"Polish", "pl-PL"},     {"Arabic", "ar-SA"},
    {"Indonesian", "id-ID"},        {"Portuguese", "pt-PT"}, {"ChineseSimplified", "zh-CN"}, {"Italian", "it-IT"},
    {"Russian", "ru-RU"},           {"ChineseTraditional", "zh-HK"}, {"Japanese", "ja-JP"}, {"Spanish", "es-ES"},
    {"Danish", "da-DK"},            {"Korean", "ko-KR"},  {"Swedish", "sv-SE"},    {"Dutch", "nl-NL"},
    {"Malay", "ms-MY"},             {"Thai", "th-TH"},    {"Finnish", "fi-FI"},    {"Norwegian", "nb-NO"},
    {"Turkish", "tr-TR"},           {"French", "fr-FR"},  {"German", "de-DE"},     {"Vietnamese", "vi-VN"},
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Sizes are compared first because std::equal reads b as far as a reaches.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The languages ICU has locale data for; read-only once made.
const std::set<std::string>& KnownLanguages() {
    static const std::set<std::string> languages = [] {
        std::set<std::string> out;
        const int32_t count = uloc_countAvailable();
        for (int32_t i = 0; i < count; ++i) {
            char language[ULOC_LANG_CAPACITY] = {};
            UErrorCode status = U_ZERO_ERROR;
            uloc_getLanguage(uloc_getAvailable(i), language, sizeof language, &status);
            // A code that fills the whole buffer has no terminator and must not be read as a C
            // string.
            if (U_SUCCESS(status) && status != U_STRING_NOT_TERMINATED_WARNING) out.insert(language);
        }
        return out;
    }();
    return languages;
}

}  // namespace

std::string_view LocaleTable::FallbackTag(std::string_view languageName) {
    for (const auto& [name, tag] : kFallback)
        if (EqualsIgnoringCase(name, languageName)) return tag;
    return {};
}

CultureInfo LocaleTable::Resolve(std::string_view tag) {
    if (tag.empty() || tag.size() >= ULOC_FULLNAME_CAPACITY) return CultureInfo::InvariantCulture();
    std::string text(tag);
    // uloc_forLanguageTag expects hyphens, so "en_US" is passed on as "en-US".
    std::replace(text.begin(), text.end(), '_', '-');

    char id[ULOC_FULLNAME_CAPACITY] = {};
    int32_t parsed = 0;
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(text.c_str(), id, sizeof id, &parsed, &status);
    // ICU ignores an ill-formed tail instead of failing: "en-US-!" parses 5 of 7 characters, and
    // comparing the counts rejects it. A NUL inside the tag is caught the same way, since c_str()
    // ends there for ICU.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || parsed != static_cast<int32_t>(text.size()))
        return CultureInfo::InvariantCulture();

    char language[ULOC_LANG_CAPACITY] = {};
    // Cleared so that a warning from the previous call is not taken for this one's.
    status = U_ZERO_ERROR;
    uloc_getLanguage(id, language, sizeof language, &status);
    // A tag can be well formed and still name a language ICU has no data for.
    if (U_FAILURE(status) || !KnownLanguages().contains(language)) return CultureInfo::InvariantCulture();

    char country[ULOC_COUNTRY_CAPACITY] = {};
    status = U_ZERO_ERROR;
    uloc_getCountry(id, country, sizeof country, &status);
    if (U_FAILURE(status)) return CultureInfo::InvariantCulture();
    // A region ICU has no ISO 3166 entry for ("en-ZZ", "de-XY") is not a real locale.
    if (country[0] != '\0' && uloc_getISO3Country(id)[0] == '\0') return CultureInfo::InvariantCulture();

    char canonical[ULOC_FULLNAME_CAPACITY] = {};
    status = U_ZERO_ERROR;
    // The strict flag makes ICU fail rather than leave out what a tag cannot express. The spelling
    // is normalised here: "EN_us" ends as "en-US".
    uloc_toLanguageTag(id, canonical, sizeof canonical, true, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return CultureInfo::InvariantCulture();
    return CultureInfo(canonical);
}

}  // namespace Vestra::Localization
