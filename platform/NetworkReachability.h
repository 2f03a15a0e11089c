#pragma once
#include <optional>
#include <string_view>

#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

// The "network" section of the stand-ins' settings: {"reachable": true | false | "auto"}.
// "auto" asks the machine's network interfaces; left out, the front-end's default applies.
struct NetworkSettings {
    enum class Source { Default, Reachable, Unreachable, Interfaces };
    Source reachable = Source::Default;
};

// Desktop stand-in for the phone's network reachability: whether the device has a carrier-data
// or local network at all (not a test of the internet itself). It answers from the settings,
// from the machine's interfaces (one that is up and running and not the loopback), or from an
// override set while running. Every change of the answer is a trace line. Main thread only.
class NetworkReachability : public Engine::System {
public:
    enum class Status { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

    explicit NetworkReachability(NetworkSettings settings = {}) : m_Settings(settings) {}

    // What applies when the settings name no source: headless runs are reachable, the window
    // front-end asks for the interface check.
    void SetDefaultSource(NetworkSettings::Source source);
    // Replaces every other source until cleared (scenario steps, tests).
    void SetReachable(bool reachable);
    void ClearOverride();

    Status InternetReachability();
    bool IsReachable() { return InternetReachability() != Status::NotReachable; }

    // Whether an interface with these flags (getifaddrs) carries a network.
    static bool IsNetworkInterface(unsigned flags);
    static bool HasNetworkInterface();

private:
    NetworkSettings::Source EffectiveSource() const;
    void NoteAnswer(bool reachable, std::string_view source);

    NetworkSettings m_Settings;
    NetworkSettings::Source m_Default = NetworkSettings::Source::Reachable;
    std::optional<bool> m_Override;
    std::optional<bool> m_LastAnswer;
};

}  // namespace Platform
