/*
 * Decides whether the desktop counts as having a network and journals that answer when it changes.
 * An override wins while set; otherwise the settings decide, and a settings value of Default hands
 * the choice to the stored default. InternetReachability works the answer out afresh on each call
 * and passes it through NoteAnswer, so a cable pulled out is noticed only when somebody next asks.
 */
#include "platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/services/EventJournal.h"

namespace Platform {

void NetworkReachability::SetDefaultSource(NetworkSettings::Source source) {
    // "Default" as a default would leave nothing to answer from.
    m_Default = source == NetworkSettings::Source::Default ? NetworkSettings::Source::Reachable : source;
}

void NetworkReachability::SetReachable(bool reachable) {
    m_Override = reachable;
    // Noted at once; a later question with the same answer adds no second entry.
    NoteAnswer(reachable, "override");
}

// m_LastAnswer is kept, so the next question is journalled only if it differs from what the
// override said.
void NetworkReachability::ClearOverride() { m_Override.reset(); }

NetworkSettings::Source NetworkReachability::EffectiveSource() const {
    return m_Settings.reachable == NetworkSettings::Source::Default ? m_Default : m_Settings.reachable;
}

NetworkReachability::Status NetworkReachability::InternetReachability() {
    bool reachable = true;
    std::string_view source = "override";
    if (m_Override) {
        reachable = *m_Override;
    } else {
        const NetworkSettings::Source from = EffectiveSource();
        // The interface check is named even when it was reached through the default.
        source = from == NetworkSettings::Source::Interfaces           ? "interfaces"
                 : m_Settings.reachable == NetworkSettings::Source::Default ? "default"
                                                                           : "setting";
        // EffectiveSource cannot give Default here, as SetDefaultSource turns that into Reachable.
        reachable = from == NetworkSettings::Source::Interfaces ? HasNetworkInterface()
                                                                : from != NetworkSettings::Source::Unreachable;
    }
    NoteAnswer(reachable, source);
    // A desktop's network is a local one.
    return reachable ? Status::ReachableViaLocalAreaNetwork : Status::NotReachable;
}

void NetworkReachability::NoteAnswer(bool reachable, std::string_view source) {
    // An empty m_LastAnswer equals neither true nor false, so the first answer is noted.
    if (m_LastAnswer == reachable) return;
    m_LastAnswer = reachable;
    Engine::EventJournal::Note("network_reachability",
                               [&] { return nlohmann::json{{"reachable", reachable}, {"source", source}}; });
}

bool NetworkReachability::IsNetworkInterface(unsigned flags) {
    return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
}

bool NetworkReachability::HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Engine::Log::Warning("NetworkReachability: cannot list the network interfaces; taken as offline");
        return false;
    }
    bool found = false;
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next)
        found = IsNetworkInterface(entry->ifa_flags);
    // Entries point into this list, so it is freed only after the loop.
    freeifaddrs(list);
    return found;
}

}  // namespace Platform
