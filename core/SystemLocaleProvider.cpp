#include "core/SystemLocaleProvider.h"

#include "engine/core/Runtime.h"

namespace Vestra::Metadata {

namespace {

struct Values {
    bool initialized = false;
    ::Vestra::CultureInfo culture;
    std::string region;
};

Values* Current() {
    ::Engine::Runtime* runtime = ::Engine::Runtime::Current();
    return runtime ? &runtime->PerRun<Values>() : nullptr;
}

}  // namespace

void SystemLocaleProvider::Initialize() {
    if (Values* v = Current()) v->initialized = true;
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
