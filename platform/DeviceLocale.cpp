/*
 * Works out one locale from environment variables at construction and registers fixed answers
 * about it with the platform bridge. FromEnvironment picks the deciding variable, Parse splits its
 * value, and Register captures the result by value in the handlers, so later changes to the
 * environment do not reach them. An empty result without error text means that no locale was
 * chosen, while error text marks a malformed value.
 */
#include "platform/DeviceLocale.h"

#include <unicode/uloc.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"

namespace Platform {

namespace {

// Empty text fails, so a '@' or '.' with nothing after it makes the value malformed.
bool AllOf(std::string_view text, bool (*test)(char)) {
    for (char c : text)
        if (!test(c)) return false;
    return !text.empty();
}
bool Lower(char c) { return c >= 'a' && c <= 'z'; }
bool Upper(char c) { return c >= 'A' && c <= 'Z'; }
bool CodesetCharacter(char c) { return Lower(c) || Upper(c) || (c >= '0' && c <= '9') || c == '-' || c == '_'; }
bool ModifierCharacter(char c) { return Lower(c) || Upper(c) || (c >= '0' && c <= '9') || c == '-'; }

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);  // read once at start, before any thread could set one
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

DeviceLocale::DeviceLocale(Engine::Runtime& runtime) : DeviceLocale(runtime, &ProcessEnvironment) {}

DeviceLocale::DeviceLocale(Engine::Runtime& runtime, const Environment& environment)
    : m_Locale(FromEnvironment(environment)) {
    Register(runtime);
}

// Cuts from the right, as the codeset test would reject a modifier still attached. For
// de_DE.UTF-8@euro the modifier euro goes first, then the codeset UTF-8, and de_DE gives language
// de and country DE.
std::optional<DeviceLocale::Locale> DeviceLocale::Parse(std::string_view value, std::string& error) {
    error.clear();
    std::string_view rest = value;
    if (const size_t at = rest.find('@'); at != std::string_view::npos) {
        if (!AllOf(rest.substr(at + 1), &ModifierCharacter)) {
            error = "the modifier after '@' must be letters, digits or '-'";
            return std::nullopt;
        }
        rest = rest.substr(0, at);
    }
    if (const size_t dot = rest.find('.'); dot != std::string_view::npos) {
        if (!AllOf(rest.substr(dot + 1), &CodesetCharacter)) {
            error = "the codeset after '.' must be letters, digits, '-' or '_'";
            return std::nullopt;
        }
        rest = rest.substr(0, dot);
    }
    // Tested after the cuts so that C.UTF-8 counts as C; error stays empty, since this is a valid
    // setting.
    if (rest == "C" || rest == "POSIX") return std::nullopt;
    const size_t underscore = rest.find('_');
    // Without an underscore the length is npos, and substr takes the whole text.
    const std::string_view language = rest.substr(0, underscore);
    if (language.size() < 2 || language.size() > 3 || !AllOf(language, &Lower)) {
        error = "the language must be two or three lower-case letters";
        return std::nullopt;
    }
    Locale locale{std::string(language), {}};
    if (underscore != std::string_view::npos) {
        const std::string_view country = rest.substr(underscore + 1);
        if (country.size() != 2 || !AllOf(country, &Upper)) {
            error = "the country after '_' must be two upper-case letters";
            return std::nullopt;
        }
        locale.country = std::string(country);
    }
    return locale;
}

std::optional<DeviceLocale::Locale> DeviceLocale::FromEnvironment(const Environment& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = environment(name);
        if (!value || value->empty()) continue;
        std::string error;
        std::optional<Locale> locale = Parse(*value, error);
        // A malformed value also ends the search: a bad LC_ALL is not made good by a valid LANG.
        if (!error.empty())
            Engine::Log::Warning("{}: {}=\"{}\" is not language[_COUNTRY][.codeset][@modifier] ({}); no locale is "
                                 "answered",
                                 CLASS_NAME, name, *value, error);
        return locale;  // the first variable that is set decides, as the C library reads them
    }
    return std::nullopt;
}

std::string DeviceLocale::ISO3Country(std::string_view alpha2) {
    if (alpha2.size() != 2 || !AllOf(alpha2, &Upper)) return "";
    // ICU wants a locale id, so the country is paired with und, the tag for an undetermined
    // language. It gives an empty string for a country it does not know.
    const std::string id = "und_" + std::string(alpha2);
    const char* alpha3 = uloc_getISO3Country(id.c_str());
    return alpha3 ? std::string(alpha3) : std::string();
}

void DeviceLocale::Register(Engine::Runtime& runtime) {
    auto* bridge = runtime.GetSystem<Engine::PlatformBridge>();
    if (!bridge) {
        Engine::Log::Warning("{}: no platform bridge to register with", CLASS_NAME);
        return;
    }
    const std::optional<Locale> locale = m_Locale;
    // Looked up once, since the locale is fixed by now; an empty country fails the size check in
    // ISO3Country and gives an empty answer.
    const std::string iso3 = locale ? ISO3Country(locale->country) : std::string();
    // Turns a function that picks one part of the locale into a bridge handler, so the case
    // without a locale is handled in one place.
    auto answer = [locale](std::string (*part)(const Locale&)) {
        return [locale, part](const Engine::PlatformArgs&) { return locale ? part(*locale) : std::string(); };
    };
    bridge->RegisterStatic(CLASS_NAME, "getDefault", answer([](const Locale& l) {
        return l.country.empty() ? l.language : l.language + "_" + l.country;
    }));
    bridge->RegisterStatic(CLASS_NAME, "getLanguage", answer([](const Locale& l) { return l.language; }));
    bridge->RegisterStatic(CLASS_NAME, "getCountry", answer([](const Locale& l) { return l.country; }));
    bridge->RegisterStatic(CLASS_NAME, "getISO3Country", [iso3](const Engine::PlatformArgs&) { return iso3; });
}

}  // namespace Platform
