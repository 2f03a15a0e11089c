#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Runtime.h"
#include "engine/setup/RuntimeBuilder.h"

namespace Salon {

// The game's engine systems: every one, the salon's navigation.
Engine::RuntimeSettings GameEngineSettings();

// What the game's runtime is built with: the engine's part, then the platform stand-ins, the
// publisher modules' framework and the component kinds. The game takes every default.
struct EngineSettings {
    Engine::RuntimeSettings engine = GameEngineSettings();
    // The analytics store (SQLite on a writer thread), the game-analytics and social SDKs.
    bool analytics = true;
    // The advert display and the native analytics and remote-configuration plug-ins (they need
    // the platform bridge).
    bool nativePlugins = true;
    // The stand-ins' settings over the content's and the data folder's files (a scenario's
    // "settings"; null for none).
    nlohmann::json platformOverrides = nullptr;
    // The publisher modules' framework (Vestra::Core and its modules), started here so that it is
    // up before the first scene's managers start the SDK.
    bool publisherFramework = true;
    // An unset consent answer shows the dialog (a person plays in the window) instead of granting.
    bool askForConsent = false;
    // Every component kind of the game, so any shipped scene can be read.
    bool gameComponents = true;
};

// The one composition root: a runtime with what `settings` asks for, scene files read from the
// configured content folder. Null with `error` set when the content is unusable.
std::unique_ptr<Engine::Runtime> CreateEngine(Engine::RuntimeConfig config, std::string& error,
                                              const EngineSettings& settings = {});

// Makes the configured language `name` (any letter case) active once the framework has started,
// kept as the player's choice. False with `error` listing the configured names when it is unknown.
bool SetPlayerLanguage(Engine::Runtime& runtime, const std::string& name, std::string& error);

// The runtime of one run of the program: content found next to `executable`, the options' data
// folder (made when missing) and seed, the log quietened for --quiet. Null with `error` set.
std::unique_ptr<Engine::Runtime> CreateEngineForRun(const char* executable, const Options& options, std::string& error);

}  // namespace Salon
