/*
 * Tracks the slash-separated path of the value being read and logs why a value was refused.
 */
#include "core/PropertyReader.h"

#include <fmt/format.h>

#include "logging/Log.h"

namespace Vestra {

size_t PropertyReader::Enter(const std::string& name) {
    // The old length is returned so that the caller can cut the path back.
    const size_t mark = m_Path.size();
    if (!m_Path.empty()) m_Path += '/';
    m_Path += name;
    return mark;
}

void PropertyReader::Reject(const nlohmann::json& value, const char* expected) {
    std::string found = value.dump();
    // 77 bytes plus three dots keep the excerpt at 80.
    if (found.size() > 80) found = found.substr(0, 77) + "...";
    Warn(std::string("expected ") + expected + ", found " + found);
}

void PropertyReader::Warn(const std::string& why) const {
    if (m_Source.empty()) return;
    Log::Warning(fmt::format("Config: '{}' in {}: {}; keeping its default", m_Path, m_Source, why));
}

}  // namespace Vestra
