/*
 * Builds one PlatformSettings out of layers of JSON. A static table lists the sections and their
 * keys, each key with a function that reads a value into its member and one that puts the default
 * back; Apply looks up each key of a layer there and runs them. Load starts from the defaults
 * written in the structs and applies the shipped file, the data folder's file and the overrides,
 * so a later layer replaces an earlier one key by key. A value that does not fit costs a warning
 * and its own key, while the other keys are still read.
 */
#include "platform/PlatformSettings.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"

namespace Platform {

namespace {

using nlohmann::json;

// One key of a section: how to take a value, and what it should have been when it cannot.
struct Field {
    const char* key;
    const char* expected;
    // Must leave the settings untouched when it returns false. It may be empty only when nested is
    // set, as Apply then never calls it.
    std::function<bool(const json&, PlatformSettings&)> read;  // false: the value does not fit
    std::function<void(PlatformSettings&)> reset;              // back to the key's default
    // A key holding settings of its own reads them itself, warning under `where` for each bad one.
    std::function<void(const json&, PlatformSettings&, const std::string& where)> nested{};
};

// Names are matched exactly, case included, against the keys of the layer.
struct Section {
    const char* name;
    std::vector<Field> fields;
};

// Makes a Field from two member pointers: the section within PlatformSettings, then the member
// within that section. T is deduced from both the member and the parser, so pairing a double
// member with a parser for bool does not compile.
template <typename S, typename T>
Field Entry(const char* key, const char* expected, S PlatformSettings::*section, T S::*member,
            bool (*parse)(const json&, T&)) {
    // Both functions capture by value because they live on in the static table after this call.
    // The reset takes the member from a fresh S{}, so a default is written once, in the section's
    // struct, and changing it there is enough.
    return {key, expected, [=](const json& value, PlatformSettings& s) { return parse(value, (s.*section).*member); },
            [=](PlatformSettings& s) { (s.*section).*member = S{}.*member; }};
}

bool Address(const json& value, std::string& out) {
    if (!value.is_string()) return false;
    const auto& text = value.get_ref<const std::string&>();
    if (!text.empty() && !text.starts_with("http://") && !text.starts_with("https://")) return false;
    out = text;
    return true;
}

bool Seconds(const json& value, double& out, bool zeroAllowed) {
    if (!value.is_number()) return false;
    const double seconds = value.get<double>();
    // NaN is neither below nor equal to 0, so the comparisons alone would let it through; isfinite
    // stops it. Zero passes only for callers that allow it, so a timeout of 0 is refused where a
    // delay of 0 is fine.
    if (!std::isfinite(seconds) || seconds < 0 || (seconds == 0 && !zeroAllowed)) return false;
    out = seconds;
    return true;
}
bool PositiveSeconds(const json& value, double& out) { return Seconds(value, out, false); }
bool SecondsOrZero(const json& value, double& out) { return Seconds(value, out, true); }

bool Count(const json& value, size_t& out) {
    constexpr uint64_t kMost = 100000;  // a batch beyond this would not fit one request anyway
    // The JSON library stores a non-negative integer read from text as unsigned, while one set in
    // code from a signed int is stored as signed; both forms have to be taken. A value such as
    // 100.0 is a floating-point number and fails both tests.
    if (value.is_number_unsigned()) {
        const uint64_t n = value.get<uint64_t>();
        if (n < 1 || n > kMost) return false;
        out = static_cast<size_t>(n);
        return true;
    }
    if (!value.is_number_integer()) return false;
    const int64_t n = value.get<int64_t>();
    // The test for n < 1 comes first, so the cast only ever sees a positive number.
    if (n < 1 || static_cast<uint64_t>(n) > kMost) return false;
    out = static_cast<size_t>(n);
    return true;
}

bool Flag(const json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

bool Reachable(const json& value, NetworkSettings::Source& out) {
    if (value.is_boolean()) {
        out = value.get<bool>() ? NetworkSettings::Source::Reachable : NetworkSettings::Source::Unreachable;
        return true;
    }
    // Comparing with a text is false for a number, null or object and does not throw, so no check
    // of the type is needed first.
    if (value != "auto") return false;
    out = NetworkSettings::Source::Interfaces;
    return true;
}

bool ViewerMode(const json& value, ViewerSettings::Mode& out) {
    if (!value.is_string()) return false;
    const auto mode = ViewerSettings::ModeNamed(value.get_ref<const std::string&>());
    // An unknown mode name leaves out as it was.
    if (mode) out = *mode;
    return mode.has_value();
}

bool Rate(const json& value, double& out) {
    if (!value.is_number()) return false;
    const double rate = value.get<double>();
    // Both ends belong to the range: 0 and 1 pass, 1.01 and -0.1 do not.
    if (!std::isfinite(rate) || rate < 0 || rate > 1) return false;
    out = rate;
    return true;
}

bool OptionalRate(const json& value, std::optional<double>& out) {
    // Rate needs a plain double to write to, and the local keeps out unchanged until the value has
    // passed. After that out holds a value, even for a rate of 0, which is not the same as no
    // override.
    double rate = 0;
    if (!Rate(value, rate)) return false;
    out = rate;
    return true;
}
// Serves seconds and amounts of money alike, since the rule for both is a finite number of 0 or
// more.
bool OptionalAmount(const json& value, std::optional<double>& out) {
    double amount = 0;
    if (!SecondsOrZero(value, amount)) return false;
    out = amount;
    return true;
}

// "adNetwork.units": per advert unit id, the keys that unit overrides of the network's defaults.
void AdUnits(const json& value, PlatformSettings& settings, const std::string& where) {
    // A wrong kind of value leaves the units gathered from earlier layers in place.
    if (!value.is_object()) {
        Engine::Log::Warning("{} is {}, not an object of advert unit ids; ignored", where, value.type_name());
        return;
    }
    using Reader = bool (*)(const json&, std::optional<double>&);
    // One row for each key a unit may override: where it is stored, how it is read and what a
    // warning says was expected.
    struct Key {
        const char* name;
        std::optional<double> AdUnitSettings::*member;
        Reader read;
        const char* expected;
    };
    static const Key keys[] = {
        {"fillRate", &AdUnitSettings::fillRate, &OptionalRate, "a rate from 0 to 1"},
        {"loadSecondsMin", &AdUnitSettings::loadSecondsMin, &OptionalAmount, "a number of seconds, 0 or more"},
        {"loadSecondsMax", &AdUnitSettings::loadSecondsMax, &OptionalAmount, "a number of seconds, 0 or more"},
        {"displayFailureRate", &AdUnitSettings::displayFailureRate, &OptionalRate, "a rate from 0 to 1"},
        {"revenueMin", &AdUnitSettings::revenueMin, &OptionalAmount, "an amount in USD, 0 or more"},
        {"revenueMax", &AdUnitSettings::revenueMax, &OptionalAmount, "an amount in USD, 0 or more"},
        {"closableAfterSeconds", &AdUnitSettings::closableAfterSeconds, &OptionalAmount,
         "a number of seconds, 0 or more"},
    };
    for (const auto& [unit, body] : value.items()) {
        if (!body.is_object()) {
            Engine::Log::Warning("{}: '{}' is {}, not an object of settings; ignored", where, unit, body.type_name());
            // Only this unit is skipped; the ones after it are still read.
            continue;
        }
        // Works on the stored entry, so layers merge within a unit: if the shipped file gives it a
        // fillRate and the data folder's file a revenueMin, both apply. An empty object still adds
        // an entry with no overrides.
        AdUnitSettings& overrides = settings.adNetwork.units[unit];
        for (const auto& [name, entry] : body.items()) {
            const Key* key = nullptr;
            for (const Key& k : keys)
                if (name == k.name) key = &k;
            if (!key) {
                Engine::Log::Warning("{}: unknown key '{}.{}'; ignored", where, unit, name);
            } else if (!key->read(entry, overrides.*(key->member))) {
                // Also drops what an earlier layer set. With fillRate 0.3 in the shipped file and
                // "high" in the data folder's file, the unit ends with no fillRate of its own
                // rather than with 0.3.
                overrides.*(key->member) = std::nullopt;
                Engine::Log::Warning("{}: '{}.{}' is {}, not {}; the network's default is used", where, unit, name,
                                     entry.dump(), key->expected);
            }
        }
    }
}

// Values that are not texts match none of the names and end in the false branch, leaving out
// unchanged.
bool ConsentAnswer(const json& value, std::optional<ConsentPromptSettings::Answer>& out) {
    using Answer = ConsentPromptSettings::Answer;
    if (value == "granted") out = Answer::Granted;
    else if (value == "denied") out = Answer::Denied;
    else if (value == "ask") out = Answer::Ask;
    else return false;
    return true;
}

bool Pixels(const json& value, int& out) {
    constexpr int64_t kMost = 100000;  // beyond any display made
    if (!value.is_number_integer()) return false;
    // An unsigned value too large for int64_t wraps to a negative one, for example
    // 18446744073709551615 to -1, and is then refused by n < 1.
    const int64_t n = value.get<int64_t>();
    if (n < 1 || n > kMost) return false;
    out = static_cast<int>(n);
    return true;
}

bool Density(const json& value, float& out) {
    if (!value.is_number()) return false;
    const double dpi = value.get<double>();
    // The range is checked on the double, before the value is narrowed to float.
    if (!std::isfinite(dpi) || dpi <= 0 || dpi > 10000) return false;
    out = static_cast<float>(dpi);
    return true;
}

constexpr const char* kAddress = "an http:// or https:// address, or \"\" for none";

// Kept apart from the big table because the units field needs its nested reader set after it is
// built, which Entry has no parameter for.
Section AdNetworkSection() {
    using P = PlatformSettings;
    using A = AdNetworkSettings;
    constexpr const char* kSeconds = "a number of seconds, 0 or more";
    constexpr const char* kRate = "a rate from 0 to 1";
    constexpr const char* kEcpm = "an amount in USD per thousand impressions, 0 or more";
    // The empty braces leave read without a function, and calling it would throw. That holds only
    // because nested is set on the next line and Apply tries nested first.
    Field units{"units", "an object of advert unit ids", {}, [](P& s) { s.adNetwork.units.clear(); }};
    units.nested = &AdUnits;
    // The eCPM amounts use SecondsOrZero because its rule, finite and not negative, is the one
    // they need. Keys for a rate use Rate, which also caps them at 1.
    return {"adNetwork",
            {Entry("initSeconds", kSeconds, &P::adNetwork, &A::initSeconds, &SecondsOrZero),
             Entry("fillRate", kRate, &P::adNetwork, &A::fillRate, &Rate),
             Entry("loadSecondsMin", kSeconds, &P::adNetwork, &A::loadSecondsMin, &SecondsOrZero),
             Entry("loadSecondsMax", kSeconds, &P::adNetwork, &A::loadSecondsMax, &SecondsOrZero),
             Entry("displayFailureRate", kRate, &P::adNetwork, &A::displayFailureRate, &Rate),
             Entry("interstitialClosableAfterSeconds", kSeconds, &P::adNetwork, &A::interstitialClosableAfterSeconds,
                   &SecondsOrZero),
             Entry("rewardedClosableAfterSeconds", kSeconds, &P::adNetwork, &A::rewardedClosableAfterSeconds,
                   &SecondsOrZero),
             Entry("interstitialEcpm", kEcpm, &P::adNetwork, &A::interstitialEcpm, &SecondsOrZero),
             Entry("rewardedEcpm", kEcpm, &P::adNetwork, &A::rewardedEcpm, &SecondsOrZero),
             Entry("bannerEcpm", kEcpm, &P::adNetwork, &A::bannerEcpm, &SecondsOrZero),
             Entry("ecpmSpread", kRate, &P::adNetwork, &A::ecpmSpread, &Rate),
             Entry("noConsentRevenueFactor", kRate, &P::adNetwork, &A::noConsentRevenueFactor, &Rate),
             Entry("bannerRefreshSeconds", "a number of seconds above 0", &P::adNetwork, &A::bannerRefreshSeconds,
                   &PositiveSeconds),
             std::move(units)}};
}

// Takes any text, the empty one included, without trimming or checking it.
bool Text(const json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

// One of a few names, each standing for a member of E.
template <typename E>
bool Choice(const json& value, E& out, std::initializer_list<std::pair<const char*, E>> names) {
    // Checked before the loop because get_ref throws when the value is not a string.
    if (!value.is_string()) return false;
    for (const auto& [name, member] : names)
        if (value.get_ref<const std::string&>() == name) {
            // Written only on a match, so an unknown name leaves the member as it was until Apply
            // resets it.
            out = member;
            return true;
        }
    return false;
}

bool ConversionKind(const json& value, AttributionSettings::Conversion& out) {
    using C = AttributionSettings::Conversion;
    // These names are repeated in the expected text of the "conversion" entry in Sections, so a
    // new name has to be added in both places.
    return Choice(value, out, {{"organic", C::Organic}, {"nonOrganic", C::NonOrganic}, {"fail", C::Fail}, {"none", C::None}});
}

bool TokenWhen(const json& value, MessagingSettings::Token& out) {
    using T = MessagingSettings::Token;
    return Choice(value, out, {{"now", T::Now}, {"later", T::Later}, {"never", T::Never}});
}

// A web address with "{id}" where the application id goes, or "" to open no store pages.
bool StoreAddress(const json& value, std::string& out) {
    std::string address;
    if (!Address(value, address) || (!address.empty() && address.find("{id}") == std::string::npos)) return false;
    out = address;
    return true;
}

const std::vector<Section>& Sections() {
    using P = PlatformSettings;
    // Built on the first call and shared by later ones. It is const and never resized, so the
    // Section and Field pointers that Apply takes into it stay valid. A new key needs an Entry
    // here and a member with a default in its section's struct; without the Entry it is reported
    // as unknown.
    static const std::vector<Section> sections = {
        {"remoteConfig",
         {Entry("address", kAddress, &P::remoteConfig, &RemoteConfigSettings::address, &Address),
          Entry("timeoutSeconds", "a number of seconds above 0", &P::remoteConfig, &RemoteConfigSettings::timeoutSeconds,
                &PositiveSeconds)}},
        {"analytics",
         {Entry("collectorAddress", kAddress, &P::analytics, &AnalyticsUploadSettings::collectorAddress, &Address),
          Entry("batchSize", "a whole number from 1 to 100000", &P::analytics, &AnalyticsUploadSettings::batchSize,
                &Count),
          Entry("intervalSeconds", "a number of seconds, 0 or more", &P::analytics,
                &AnalyticsUploadSettings::intervalSeconds, &SecondsOrZero),
          Entry("timeoutSeconds", "a number of seconds above 0", &P::analytics, &AnalyticsUploadSettings::timeoutSeconds,
                &PositiveSeconds),
          Entry("instanceIdDelaySeconds", "a number of seconds, 0 or more", &P::analytics,
                &AnalyticsUploadSettings::instanceIdDelaySeconds, &SecondsOrZero),
          Entry("instanceIdNever", "true or false", &P::analytics, &AnalyticsUploadSettings::instanceIdNever, &Flag),
          Entry("tokenDelaySeconds", "a number of seconds, 0 or more", &P::analytics,
                &AnalyticsUploadSettings::tokenDelaySeconds, &SecondsOrZero),
          Entry("tokenNever", "true or false", &P::analytics, &AnalyticsUploadSettings::tokenNever, &Flag)}},
        {"network",
         {Entry("reachable", "true, false or \"auto\"", &P::network, &NetworkSettings::reachable, &Reachable)}},
        AdNetworkSection(),
        {"attribution",
         {Entry("conversion", "\"organic\", \"nonOrganic\", \"fail\" or \"none\"", &P::attribution,
                &AttributionSettings::conversion, &ConversionKind),
          Entry("mediaSource", "a text", &P::attribution, &AttributionSettings::mediaSource, &Text),
          Entry("campaign", "a text", &P::attribution, &AttributionSettings::campaign, &Text),
          Entry("delaySeconds", "a number of seconds, 0 or more", &P::attribution, &AttributionSettings::delaySeconds,
                &SecondsOrZero),
          Entry("error", "a text", &P::attribution, &AttributionSettings::error, &Text)}},
        {"messaging",
         {Entry("token", "\"now\", \"later\" or \"never\"", &P::messaging, &MessagingSettings::token, &TokenWhen),
          Entry("delaySeconds", "a number of seconds, 0 or more", &P::messaging, &MessagingSettings::delaySeconds,
                &SecondsOrZero)}},
        {"opener",
         {Entry("storeAddress", "an http:// or https:// address holding {id}, or \"\" for none", &P::opener,
                &OpenerSettings::storeAddress, &StoreAddress)}},
        {"consent",
         {Entry("answer", "\"granted\", \"denied\" or \"ask\"", &P::consent, &ConsentPromptSettings::answer,
                &ConsentAnswer)}},
        {"advertisingId",
         {Entry("limitAdTracking", "true or false", &P::advertisingId, &AdvertisingIdSettings::limitAdTracking, &Flag),
          Entry("delaySeconds", "a number of seconds, 0 or more", &P::advertisingId,
                &AdvertisingIdSettings::delaySeconds, &SecondsOrZero),
          Entry("error", "a text", &P::advertisingId, &AdvertisingIdSettings::error, &Text),
          Entry("never", "true or false", &P::advertisingId, &AdvertisingIdSettings::never, &Flag),
          Entry("workerThread", "true or false", &P::advertisingId, &AdvertisingIdSettings::workerThread, &Flag)}},
        {"display",
         {Entry("widthPixels", "a whole number of pixels from 1 to 100000", &P::display, &DisplaySettings::widthPixels,
                &Pixels),
          Entry("heightPixels", "a whole number of pixels from 1 to 100000", &P::display,
                &DisplaySettings::heightPixels, &Pixels),
          Entry("dpi", "a number of dots per inch above 0", &P::display, &DisplaySettings::dpi, &Density)}},
        {"viewer",
         {Entry("mode", "\"watch\", \"closeEarly\" or \"click\"", &P::viewer, &ViewerSettings::mode, &ViewerMode),
          Entry("closeDelaySeconds", "a number of seconds, 0 or more", &P::viewer, &ViewerSettings::closeDelaySeconds,
                &SecondsOrZero),
          Entry("clickRate", "a rate from 0 to 1", &P::viewer, &ViewerSettings::clickRate, &Rate)}},
    };
    return sections;
}

// A value as a warning quotes it: short, on one line.
std::string Quote(const json& value) {
    // dump escapes line breaks inside texts and adds none between elements, which keeps the result
    // on one line.
    std::string text = value.dump();
    constexpr size_t kLongest = 60;
    // A text of 60 bytes is kept whole; one of 61 becomes its first 60 bytes followed by "...".
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

}  // namespace

void PlatformSettings::Apply(const json& layer, const std::string& source) {
    // Null stands for no layer, so a Load without overrides ends here without a warning.
    if (layer.is_null()) return;
    if (!layer.is_object()) {
        Engine::Log::Warning("{}: must be an object of sections, not {}; ignored", source, layer.type_name());
        return;
    }
    for (const auto& [name, body] : layer.items()) {
        // Stays null when no name matches. Names in the table differ from each other, so the loop
        // can run on without changing the result.
        const Section* section = nullptr;
        for (const Section& s : Sections())
            if (name == s.name) section = &s;
        if (!section) {
            Engine::Log::Warning("{}: unknown section '{}'; ignored", source, name);
            continue;
        }
        if (!body.is_object()) {
            Engine::Log::Warning("{}: '{}' must be an object of settings, not {}; ignored", source, name,
                                 body.type_name());
            // Leaves the section as earlier layers made it; nothing is reset, as no single key was
            // named.
            continue;
        }
        for (const auto& [key, value] : body.items()) {
            const Field* field = nullptr;
            for (const Field& f : section->fields)
                if (key == f.key) field = &f;
            if (!field) {
                Engine::Log::Warning("{}: unknown key '{}.{}'; ignored", source, name, key);
                continue;
            }
            // Has to come before read, which is empty for such a field. The nested reader gives
            // its own warnings and handles its own defaults, so nothing is reset here.
            if (field->nested) {
                // The text passed as where opens each of its warnings, for example "platform.json:
                // 'adNetwork.units'".
                field->nested(value, *this, source + ": '" + name + "." + key + "'");
                continue;
            }
            if (field->read(value, *this)) continue;
            // Goes back to the struct's default, not to the earlier layer's value: if the shipped
            // file sets remoteConfig.timeoutSeconds to 20 and the data folder's file to -1, the
            // result is 10.
            field->reset(*this);
            Engine::Log::Warning("{}: '{}.{}' is {}, not {}; its default is used", source, name, key, Quote(value),
                                 field->expected);
        }
    }
}

void PlatformSettings::ApplyFile(const std::filesystem::path& file, bool optional) {
    std::ifstream in(file, std::ios::binary);
    // A file that exists but cannot be opened ends here too, and is treated as missing.
    if (!in) {
        if (!optional) Engine::Log::Warning("{}: missing; the platform stand-ins take their defaults", file.string());
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<json> layer = Engine::JsonText::Parse(text.str(), error);
    // Invalid JSON drops the whole file, including the keys before the error; what earlier layers
    // set stays.
    if (!layer) {
        Engine::Log::Warning("{}: not valid JSON ({}); ignored", file.string(), error);
        return;
    }
    Apply(*layer, file.string());
}

// The order of the three calls is the order of precedence, the last one winning. Bad input in one
// layer does not stop the next from being applied.
PlatformSettings PlatformSettings::Load(const std::filesystem::path& contentDirectory,
                                        const std::filesystem::path& dataDirectory, const json& overrides) {
    PlatformSettings settings;
    // An empty directory means there is none. Without this test the path would be just the file
    // name, looked up in the working directory.
    if (!contentDirectory.empty()) settings.ApplyFile(contentDirectory / CONTENT_FILE, false);
    if (!dataDirectory.empty()) settings.ApplyFile(dataDirectory / DATA_FILE, true);
    settings.Apply(overrides, "the run's settings");
    return settings;
}

}  // namespace Platform
