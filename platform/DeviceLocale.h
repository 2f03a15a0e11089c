#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

// Desktop stand-in for the phone's default locale, registered with the platform bridge under
// CLASS_NAME and answered from the desktop's locale settings: LC_ALL, then LC_MESSAGES, then LANG
// (the first that is set and not empty decides, as the C library reads them).
//   getDefault()      -> "de_DE" (language, and "_" and country when there is one)
//   getLanguage()     -> "de"
//   getCountry()      -> "DE", or "" without a country
//   getISO3Country()  -> "DEU", or "" without a country or for one ISO 3166 does not know
// "C", "POSIX" (with any codeset) or nothing set: every method answers "" (no locale). A value
// that is not language[_COUNTRY][.codeset][@modifier] is not guessed at: no locale, and a warning
// naming the variable. Any thread.
class DeviceLocale : public Engine::System {
public:
    static constexpr const char* CLASS_NAME = "java.util.Locale";

    struct Locale {
        std::string language;  // ISO 639: two or three lower-case letters
        std::string country;   // ISO 3166-1 alpha-2 in upper case, or empty
        bool operator==(const Locale&) const = default;
    };
    // The environment's value of a variable; none when unset.
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    // Reads the process's environment once, now.
    explicit DeviceLocale(Engine::Runtime& runtime);
    DeviceLocale(Engine::Runtime& runtime, const Environment& environment);

    const std::optional<Locale>& Current() const { return m_Locale; }

    // One value of a locale variable. None for "C"/"POSIX"; none with `error` set when malformed.
    static std::optional<Locale> Parse(std::string_view value, std::string& error);
    // The locale the variables give, warning about a malformed one.
    static std::optional<Locale> FromEnvironment(const Environment& environment);
    // "DEU" for "DE"; "" when ISO 3166 has no such country.
    static std::string ISO3Country(std::string_view alpha2);

private:
    void Register(Engine::Runtime& runtime);

    std::optional<Locale> m_Locale;
};

}  // namespace Platform
