#pragma once
#include <concepts>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/System.h"

namespace Engine {

class Runtime;

// A record of what happened in play, for scenario traces and run summaries. Game code notes
// events through Note(), handing it a function that builds the event's fields: it runs only when a
// journal is installed and keeps entries or has a listener, so a run without one pays one lookup.
class EventJournal : public System {
public:
    // Each entry is {"t": game seconds (millisecond precision), "event": name, ...fields}.
    using Listener = std::function<void(const nlohmann::json& entry)>;

    explicit EventJournal(Runtime& runtime) : m_Runtime(runtime) {}

    // Notes an event in the running runtime's journal, if it has one:
    //   EventJournal::Note("customer_paid", [&] { return nlohmann::json{{"amount", amount}}; });
    template <typename BuildFields>
        requires std::convertible_to<std::invoke_result_t<BuildFields&>, nlohmann::json>
    static void Note(std::string_view event, BuildFields&& fields) {
        if (EventJournal* journal = Installed())
            journal->Record(event, journal->WantsFields() ? nlohmann::json(fields()) : nlohmann::json());
    }
    static void Note(std::string_view event) {
        if (EventJournal* journal = Installed()) journal->Record(event);
    }
    // The running runtime's journal, if it has one.
    static EventJournal* Installed();

    void Record(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    // Whether entries are kept or listened to: counting alone needs no fields.
    bool WantsFields() const { return m_KeepEntries || m_Listener != nullptr; }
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
