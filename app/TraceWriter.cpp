/*
 * Writes a trace as one JSON object per line, taking journal entries as they occur and letting the
 * caller add lines of its own. Both go through Write, which counts them. The writer must outlive
 * the journal's use of its listener.
 */
#include "app/TraceWriter.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"

namespace Salon {

void TraceWriter::Attach(Engine::Runtime& runtime) {
    auto* journal = runtime.GetSystem<Engine::EventJournal>();
    if (!journal) journal = &runtime.AddSystem<Engine::EventJournal>(runtime);
    // Lines go out as they happen; a long scenario keeps no entries in memory.
    journal->SetListener([this](const nlohmann::json& entry) { Write(entry); }, false);
}

void TraceWriter::Write(const nlohmann::json& entry) {
    m_Out << entry.dump() << '\n';
    ++m_Lines;
}

void TraceWriter::WriteEvent(Engine::Runtime& runtime, std::string_view event, const nlohmann::json& fields) {
    nlohmann::json entry = fields.is_object() ? fields : nlohmann::json::object();
    // Rounded to milliseconds: 1.23456 becomes 1.235. Set after the fields are copied, so a field
    // named "t" or "event" is overwritten.
    entry["t"] = std::round(runtime.GetClock().Time() * 1000.0) / 1000.0;
    entry["event"] = std::string(event);
    Write(entry);
}

}  // namespace Salon
