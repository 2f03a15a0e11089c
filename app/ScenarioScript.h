#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Vector2.h"

namespace Salon {

// One step of a scenario script.
struct ScenarioStep {
    enum class Kind { Hold, WalkTo, Wait, Autoplay, Tap, Restart, GrantCoins, Background, Network, NetworkPopup, Consent };

    Kind kind = Kind::Wait;
    Engine::Vector2 direction;  // hold: the stick (x = world x, y = world z), each axis -1..1
    double seconds = 0;         // hold, wait, autoplay, background
    std::string object;         // walkTo: the object to reach; tap, consent: the button's object
    double timeout = 0;         // walkTo, tap, consent: give up (and fail) after this many game seconds
    int coins = 0;              // grantCoins
    bool reachable = true;      // network
};

// A scripted play session:
//   {"seed": 7, "dataDir": "saves", "startUtc": 1767225600,
//    "steps": [{"wait": 1}, {"hold": [0, 1], "seconds": 2}, {"walkTo": "Counter"},
//              {"tap": "CoinButton"}, {"autoplay": 60}, {"restart": true}, {"grantCoins": 100},
//              {"background": 5}, {"network": false}, {"networkPopup": true}, {"consent": "granted"}]}
// "dataDir" is relative to the script's folder; without it the run uses a fresh temporary folder.
// "settings" overrides the platform stand-ins' settings file for this run (same sections and keys).
// "background" sends the game to the background for that many game seconds and brings it back,
// as a phone's home button does: focus lost, paused, ... resumed, focus regained.
// "network" switches the device's reachability until a restart (then the settings apply again);
// "networkPopup" shows the no-network popup.
// "consent": "granted" acknowledges the privacy popup by tapping its button, as a player does; the
// popup waits for it when the run's settings hold {"consent": {"answer": "ask"}} (or "denied").
struct ScenarioScript {
    static constexpr double kDefaultWalkTimeout = 30;
    static constexpr double kDefaultTapTimeout = 5;
    static constexpr int64_t kDefaultStartUtc = 1767225600;  // 2026-01-01 00:00:00 UTC

    std::optional<uint64_t> seed;
    std::filesystem::path dataDir;  // empty: a temporary folder
    int64_t startUtc = kDefaultStartUtc;
    nlohmann::json settings;  // null: the settings files alone
    std::vector<ScenarioStep> steps;

    // Null with `error` naming the step index and key (or the top-level key) when malformed.
    static std::optional<ScenarioScript> Parse(const nlohmann::json& script, std::string& error);
    // Reads and parses a file; `error` also names the file. A relative dataDir is resolved here.
    static std::optional<ScenarioScript> Load(const std::filesystem::path& file, std::string& error);
};

// The action keys of a script, which the trace also names steps by.
inline constexpr auto kStepKindNames = Engine::MakeEnumNames<ScenarioStep::Kind>(
    "step kind", {{"hold", ScenarioStep::Kind::Hold},
                  {"walkTo", ScenarioStep::Kind::WalkTo},
                  {"wait", ScenarioStep::Kind::Wait},
                  {"autoplay", ScenarioStep::Kind::Autoplay},
                  {"tap", ScenarioStep::Kind::Tap},
                  {"restart", ScenarioStep::Kind::Restart},
                  {"grantCoins", ScenarioStep::Kind::GrantCoins},
                  {"background", ScenarioStep::Kind::Background},
                  {"network", ScenarioStep::Kind::Network},
                  {"networkPopup", ScenarioStep::Kind::NetworkPopup},
                  {"consent", ScenarioStep::Kind::Consent}},
    "?");

}  // namespace Salon
