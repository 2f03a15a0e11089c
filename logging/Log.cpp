/*
 * Turns the static calls into calls on one process-wide logger, reached through a holder that is
 * created on first use. Write and Deliver wrap the caller's location as categories and pass the
 * message on unformatted. Whether its text is ever made is left to the logger.
 */
#include "logging/Log.h"

#include <vector>

#include "logging/LoggerHolder.h"

namespace Vestra {

namespace {

FilteredLogger::LoggerHolder& ProcessLogger() {
    // Never destroyed: other threads and static destructors may still log at exit.
    static auto* const holder = new FilteredLogger::LoggerHolder(&FilteredLogger::LoggerTypes::Program);
    return *holder;
}

}  // namespace

FilteredLogger::Logger& Log::Instance() { return ProcessLogger().Get(); }

// Asks the holder directly; going through Instance would make the logger.
bool Log::IsCreated() { return ProcessLogger().IsCreated(); }

void Log::Write(Severity s, uint32_t p, const LogMessage& m, const Context* x, const Loc& c) {
    FilteredLogger::MessageCategories categories(c);
    if (m.IsBuilder())
        Instance().Log(s, p, m.Builder(), std::move(categories), x);
    else
        Instance().Log(s, p, m.Text(), std::move(categories), x);
}

void Log::Deliver(Severity s, uint32_t p, const FilteredLogger::MessageArgs& args, const Context* x, const Loc& c) {
    Instance().LogFormat(s, p, args, FilteredLogger::MessageCategories(c), x);
}

bool Log::CanDisplayLog(uint32_t priority, Severity s, Loc c) {
    FilteredLogger::MessageCategories categories(c);
    return Instance().CanDisplayLog(priority, s, categories);
}

bool Log::CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, uint32_t priority, Severity s, Loc c) {
    FilteredLogger::MessageCategories categories(c);
    return Instance().CanDisplayLog(config, priority, s, categories);
}

// "abcdefgh" becomes "****efgh", "abcd" only "****", and an empty secret gives an empty text.
std::string Log::Mask(std::string_view secret) {
    constexpr size_t kShown = 4;
    // Count characters, not bytes, so a multi-byte character is never cut.
    std::vector<size_t> starts;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others start one.
    for (size_t i = 0; i < secret.size(); ++i)
        if ((static_cast<unsigned char>(secret[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.empty()) return {};
    if (starts.size() <= kShown) return "****";
    return "****" + std::string(secret.substr(starts[starts.size() - kShown]));
}

}  // namespace Vestra
