#include "core/SystemLocaleProvider.h"

#include <clocale>
#include <optional>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"

namespace Vestra::Metadata {

namespace {

constexpr const char* kLocaleClass = "java.util.Locale";

struct Values {
    bool initialized = false;
    ::Vestra::CultureInfo culture;
    std::string region;
};

Values* Current() {
    ::Engine::Runtime* runtime = ::Engine::Runtime::Current();
    return runtime ? &runtime->PerRun<Values>() : nullptr;
}

bool Letters(std::string_view text, size_t least, size_t most) {
    if (text.size() < least || text.size() > most) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

std::string Cased(std::string_view text, bool upper) {
    std::string out(text);
    for (char& c : out) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A region code this program can name: two letters.
std::optional<std::string> Region(std::string_view country) {
    return Letters(country, 2, 2) ? std::optional(Cased(country, true)) : std::nullopt;
}

// The process's own locale ("de_DE.UTF-8"; "C" unless the program chose another).
void FromProcess(Values& v) {
    const char* name = std::setlocale(LC_MESSAGES, nullptr);
    std::string_view text = name ? name : "";
    text = text.substr(0, text.find_first_of(".@"));
    const std::string_view language = text.substr(0, text.find('_'));
    const std::string_view country =
        text.find('_') == std::string_view::npos ? std::string_view() : text.substr(text.find('_') + 1);
    if (!Letters(language, 2, 3)) return;
    const std::optional<std::string> region = Region(country);
    v.culture = ::Vestra::CultureInfo(Cased(language, false) + (region ? "-" + *region : std::string()));
    if (region) v.region = *region;
}

}  // namespace

void SystemLocaleProvider::Initialize() {
    Values* v = Current();
    if (!v || v->initialized) return;
    v->initialized = true;
    auto* bridge = ::Engine::Runtime::Current()->GetSystem<::Engine::PlatformBridge>();
    const std::optional<std::string> locale = bridge ? bridge->CallStatic(kLocaleClass, "getDefault") : std::nullopt;
    if (!locale || locale->empty()) {
        FromProcess(*v);
        return;
    }
    const std::string language = bridge->CallStatic(kLocaleClass, "getLanguage").value_or("");
    const std::string country = bridge->CallStatic(kLocaleClass, "getCountry").value_or("");
    const std::optional<std::string> region = Region(country);
    Values process;
    FromProcess(process);
    v->region = region ? *region : process.region;
    if (!Letters(language, 2, 3)) {
        v->culture = process.culture;
        return;
    }
    // The language with the country when both are known, else the language alone.
    v->culture = ::Vestra::CultureInfo(Cased(language, false) + (region ? "-" + *region : std::string()));
}

::Vestra::CultureInfo SystemLocaleProvider::CultureInfo() {
    Values* v = Current();
    return v ? v->culture : ::Vestra::CultureInfo();
}

std::string SystemLocaleProvider::RegionInfo() {
    Values* v = Current();
    return v ? v->region : std::string();
}

void SystemLocaleProvider::Set(::Vestra::CultureInfo culture, std::string region) {
    if (Values* v = Current()) {
        v->initialized = true;
        v->culture = std::move(culture);
        v->region = std::move(region);
    }
}

}  // namespace Vestra::Metadata
