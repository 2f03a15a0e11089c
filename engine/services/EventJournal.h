#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/core/System.h"

namespace Engine {

class Runtime;

// A record of what happened in play, for scenario traces and run summaries. Game code notes
// events through Note(); without an installed journal that costs one lookup and nothing is kept.
class EventJournal : public System {
public:
    // Each entry is {"t": game seconds (millisecond precision), "event": name, ...fields}.
    using Listener = std::function<void(const nlohmann::json& entry)>;

    explicit EventJournal(Runtime& runtime) : m_Runtime(runtime) {}

    // Notes an event in the running runtime's journal, if it has one.
    static void Note(std::string_view event, nlohmann::json fields = nlohmann::json::object());

    void Record(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    // Entries are kept unless a listener takes them (a long run then needs no memory for them).
    void SetListener(Listener listener, bool keepEntries);

    const std::vector<nlohmann::json>& Entries() const { return m_Entries; }
    // How many times each event was noted, kept even when entries are not.
    int Count(std::string_view event) const;
    void Clear();

private:
    Runtime& m_Runtime;
    std::vector<nlohmann::json> m_Entries;
    std::vector<std::pair<std::string, int>> m_Counts;
    Listener m_Listener;
    bool m_KeepEntries = true;
};

}  // namespace Engine
