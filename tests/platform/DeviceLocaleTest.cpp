/*
 * Checks how a locale is derived from environment variables and how the platform bridge then
 * reports it. A map replaces the real environment, so the results do not depend on the machine
 * running the tests. The first table covers which variable decides and how strictly it is parsed;
 * the second builds a runtime for each row and asks the bridge for the locale and its parts.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/services/PlatformBridge.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TestEngine.h"
#include "platform/DeviceLocale.h"

namespace {

using Platform::DeviceLocale;
using Locale = DeviceLocale::Locale;

// The returned function holds its own copy of the map, so it stays usable after the argument is
// gone. A name not in the map gives no value, whereas one set to "" gives an empty string, which
// lets the cases tell the two apart.
DeviceLocale::Environment Variables(std::map<std::string, std::string> values) {
    return [values](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    };
}

TEST(DeviceLocale, TheFirstSetVariableDecidesAndIsParsedStrictly) {
    struct Case {
        std::map<std::string, std::string> variables;
        std::optional<Locale> expected;
        bool warned;
    };
    // LC_ALL comes before LC_MESSAGES, and that before LANG. Codeset and modifier are checked but
    // dropped: "ast_ES.UTF-8@euro" gives "ast" and "ES". Letter case and length count, so "DE_de",
    // "d_DE" and "de_DEU" are refused.
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, Locale{"de", "DE"}, false},
        {{{"LANG", "tr_TR"}}, Locale{"tr", "TR"}, false},
        {{{"LANG", "ast_ES.UTF-8@euro"}}, Locale{"ast", "ES"}, false},
        {{{"LANG", "ar"}}, Locale{"ar", ""}, false},
        {{{"LC_ALL", "es_ES.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, Locale{"es", "ES"}, false},
        {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, Locale{"fr", "FR"}, false},
        {{{"LC_ALL", ""}, {"LANG", "it_IT"}}, Locale{"it", "IT"}, false},  // empty counts as unset
        // "C" and "POSIX" are no locale, and they still decide over the variables after them.
        {{{"LC_ALL", "C"}, {"LANG", "de_DE"}}, std::nullopt, false},
        {{{"LANG", "C.UTF-8"}}, std::nullopt, false},
        {{{"LANG", "POSIX"}}, std::nullopt, false},
        {{}, std::nullopt, false},
        // Malformed: no guess, a warning, and no falling through to LANG.
        {{{"LC_ALL", "de-DE"}, {"LANG", "fr_FR"}}, std::nullopt, true},
        {{{"LANG", "DE_de"}}, std::nullopt, true},
        {{{"LANG", "de_DEU"}}, std::nullopt, true},
        {{{"LANG", "d_DE"}}, std::nullopt, true},
        {{{"LANG", "de_DE."}}, std::nullopt, true},
        {{{"LANG", "de_DE.UTF 8"}}, std::nullopt, true},
        {{{"LANG", "de_DE@"}}, std::nullopt, true},
        {{{"LANG", "de_DE.UTF-8@eu/ro"}}, std::nullopt, true},
        {{{"LANG", "en_US\n"}}, std::nullopt, true},
        {{{"LANG", "../../etc"}}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // The label is the value of the last name in the map's sorted order. With LC_ALL and LANG
        // set that is LC_ALL's; with all three set it is LC_MESSAGES's, although LC_ALL decides.
        const std::string what = c.variables.empty() ? "(none)" : c.variables.rbegin()->second;
        // A new capture for each case keeps its warning count apart from the others'.
        Fixtures::LogCapture log;
        EXPECT_EQ(DeviceLocale::FromEnvironment(Variables(c.variables)), c.expected) << what;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.warned ? 1u : 0u) << what << "\n" << log.All();
    }
}

TEST(DeviceLocale, TheBridgeAnswersTheLocaleAndItsThreeLetterCountry) {
    struct Case {
        const char* lang;
        // Language and country joined by an underscore, without the codeset; a language alone
        // stands without the underscore.
        const char* getDefault;
        const char* language;
        const char* country;
        const char* iso3;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "de_DE", "de", "DE", "DEU"},
        {"tr_TR", "tr_TR", "tr", "TR", "TUR"},
        {"es", "es", "es", "", ""},
        {"en_ZZ", "en_ZZ", "en", "ZZ", ""},  // a country ISO 3166 does not know
        {"C", "", "", "", ""},
    };
    for (const Case& c : cases) {
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        // This setting has to be on before the runtime is built, as the bridge is fetched and
        // dereferenced below.
        settings.platformBridge = true;
        auto runtime = Fixtures::BuildRuntime({}, settings);
        runtime->AddSystem<DeviceLocale>(*runtime, Variables({{"LANG", c.lang}}));
        auto& bridge = *runtime->GetSystem<Engine::PlatformBridge>();
        // The answer is an optional, and an absent one is not equal to "". For "C" the bridge must
        // therefore answer with empty text, not fail to answer.
        EXPECT_EQ(bridge.CallStatic(DeviceLocale::CLASS_NAME, "getDefault"), c.getDefault) << c.lang;
        EXPECT_EQ(bridge.CallStatic(DeviceLocale::CLASS_NAME, "getLanguage"), c.language) << c.lang;
        EXPECT_EQ(bridge.CallStatic(DeviceLocale::CLASS_NAME, "getCountry"), c.country) << c.lang;
        EXPECT_EQ(bridge.CallStatic(DeviceLocale::CLASS_NAME, "getISO3Country"), c.iso3) << c.lang;
    }
}

}  // namespace
