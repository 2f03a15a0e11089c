#pragma once
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

namespace Engine {
class Runtime;
}

namespace Salon {

// Writes a trace: one JSON object per line, keys in sorted order, as events happen.
class TraceWriter {
public:
    explicit TraceWriter(std::ostream& out) : m_Out(out) {}

    // Gives the runtime an event journal (when it has none) whose every entry becomes a line.
    void Attach(Engine::Runtime& runtime);
    void Write(const nlohmann::json& entry);
    // {"t": game time, "event": name, ...fields}, written straight away.
    void WriteEvent(Engine::Runtime& runtime, std::string_view event, const nlohmann::json& fields);
    int LinesWritten() const { return m_Lines; }

private:
    std::ostream& m_Out;
    int m_Lines = 0;
};

}  // namespace Salon
