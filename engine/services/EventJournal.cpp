/*
 * Counts events by name and, when details are wanted, builds a JSON entry for the listener, the
 * kept list or both.
 */
#include "engine/services/EventJournal.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"

namespace Engine {

// Null when no runtime is current, so callers test the result before use.
EventJournal* EventJournal::Installed() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->GetSystem<EventJournal>() : nullptr;
}

void EventJournal::Record(std::string_view event, nlohmann::json fields) {
    bool counted = false;
    for (auto& [name, count] : m_Counts)
        if (name == event) {
            ++count;
            counted = true;
            break;
        }
    if (!counted) m_Counts.emplace_back(std::string(event), 1);
    // Counting is already done here, so Count stays right even when no entry is built.
    if (!WantsFields()) return;

    nlohmann::json entry = nlohmann::json::object();
    // Milliseconds keep the trace readable and identical between runs of the same input.
    entry["t"] = std::round(m_Runtime.GetClock().Time() * 1000.0) / 1000.0;
    entry["event"] = std::string(event);
    // Written last, so a field named "t" or "event" replaces the standard value. Null fields add
    // nothing.
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) entry[key] = value;
    // The listener must run before the entry is moved into the list.
    if (m_Listener) m_Listener(entry);
    if (m_KeepEntries) m_Entries.push_back(std::move(entry));
}

void EventJournal::SetListener(Listener listener, bool keepEntries) {
    m_Listener = std::move(listener);
    m_KeepEntries = keepEntries;
}

int EventJournal::Count(std::string_view event) const {
    for (const auto& [name, count] : m_Counts)
        if (name == event) return count;
    return 0;
}

void EventJournal::Clear() {
    m_Entries.clear();
    m_Counts.clear();
}

}  // namespace Engine
