/*
 * Plays a script against an engine runtime and records the run as a trace. RunScenario turns the
 * command line into a config and the outcome into an exit code, PlayScenario settles where the
 * data lives, and Session takes the game through the steps in order. Steps act through the
 * Autopilot or a system of the runtime, and their waits are measured in game time. The first step
 * that fails ends the run. A restart destroys the runtime and builds a new one on the same data
 * directory, while the trace, the result and the elapsed time carry over.
 */
#include "app/ScenarioRunner.h"

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include <fmt/format.h>

#include "app/Autopilot.h"
#include "app/EngineSetup.h"
#include "app/Paths.h"
#include "app/RunSummary.h"
#include "app/TraceState.h"
#include "app/TraceWriter.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "foundation/TarvoSDK.h"
#include "monetisation/NetworkManager.h"
#include "platform/ApplicationPause.h"
#include "platform/NetworkReachability.h"

namespace Salon {

namespace fs = std::filesystem;

namespace {

// Removes its folder at the end of the scope, if a path was set. The error code overload reports a
// failed delete through `ec` instead of throwing out of the destructor.
struct TempDirectory {
    fs::path path;
    ~TempDirectory() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// One run of a script, which may span several runtimes. m_Runtime is null before the first Start,
// after Shutdown and after a Start that failed, so Play tests it once a step has run.
class Session {
public:
    Session(const ScenarioConfig& config, const ScenarioScript& script, std::ostream& trace)
        : m_Config(config), m_Script(script), m_Trace(trace) {}

    // If the first Start fails, this returns at once with ok still false and writes no "final"
    // event. A failed step leaves the loop instead and still gets its final state written, unless
    // a failed restart left no runtime.
    ScenarioResult Play(const fs::path& dataDirectory) {
        m_DataDirectory = dataDirectory;
        if (!Start()) return m_Result;
        for (size_t i = 0; i < m_Script.steps.size(); ++i) {
            const ScenarioStep& step = m_Script.steps[i];
            // A skipped step leaves no event and keeps its number: with step 1 of 0..2 skipped,
            // the trace names steps 0 and 2.
            if (m_Config.skipStep && m_Config.skipStep(*m_Runtime, i)) continue;
            m_Trace.WriteEvent(*m_Runtime, "scenario_step", {{"index", i}, {"action", kStepKindNames.ToName(step.kind)}});
            std::string error;
            bool done = RunStep(step, error);
            if (done && m_Runtime && !m_Runtime->Scenes().LoadFailure().empty()) {
                done = false;  // the game cannot go on as scripted without its content
                error = m_Runtime->Scenes().LoadFailure();
            }
            if (!done) {
                m_Result.error = fmt::format("step {} ('{}'): {}", i, kStepKindNames.ToName(step.kind), error);
                if (m_Runtime) m_Trace.WriteEvent(*m_Runtime, "scenario_failed", {{"index", i}, {"error", error}});
                break;
            }
            if (m_Config.afterStep) m_Config.afterStep(*m_Runtime, i);
        }
        if (m_Runtime) {
            // Taken before Shutdown, which destroys the runtime the state is read from.
            nlohmann::json state = TraceFinalState(*m_Runtime);
            m_Trace.WriteEvent(*m_Runtime, "final", state);
            Shutdown();
        }
        m_Result.ok = m_Result.error.empty();
        return m_Result;
    }

private:
    // Builds a runtime and loads the configured scene. On each failure m_Result.error is set and
    // m_Runtime is left null, which Play and the restart step rely on. The trace, the systems and
    // onSession come before the scene load, so they are in place for whatever the load sets off.
    bool Start() {
        // A restart is a new runtime: what the last run held went with it.
        Engine::RuntimeConfig config;
        config.seed = m_Script.seed.value_or(m_Config.seed);
        config.dataDirectory = m_DataDirectory;
        config.contentDirectory = m_Config.contentDirectory;
        // The game's wall clock moves on with the game time across restarts, never with the real one.
        config.startUtc = Engine::Clock::UtcTime(std::chrono::seconds(m_Script.startUtc)) +
                          std::chrono::duration_cast<Engine::Clock::UtcTime::duration>(
                              std::chrono::duration<double>(m_ElapsedBefore));
        std::string error;
        EngineSettings settings;
        settings.platformOverrides = m_Script.settings;
        m_Runtime = CreateEngine(config, error, settings);
        if (!m_Runtime) {
            m_Result.error = error;
            return false;
        }
        // The restart step raises the count before it calls Start, so later sessions leave the
        // language as the data directory has it.
        if (!m_Config.language.empty() && m_Result.restarts == 0 &&
            !SetPlayerLanguage(*m_Runtime, m_Config.language, error)) {
            m_Result.error = error;
            m_Runtime.reset();
            return false;
        }
        m_Trace.Attach(*m_Runtime);
        m_Runtime->AddSystem<DebugTools>(m_Config.debug);
        m_Runtime->AddSystem<RunSummary>();
        m_Pilot = &m_Runtime->AddSystem<Autopilot>();
        if (m_Config.onSession) m_Config.onSession(*m_Runtime);
        if (!m_Runtime->Scenes().LoadSceneNow(m_Config.scene, &error)) {
            m_Result.error = fmt::format("cannot load scene {}: {}", m_Config.scene, error);
            m_Runtime.reset();
            return false;
        }
        return true;
    }

    // The application goes away the way a phone ends it: focus lost, paused, quit; then the
    // engine shuts down, which flushes the stores.
    void Shutdown() {
        // Read before the runtime goes. The sum shifts the start of the next session: with
        // startUtc 1000 and sessions of 60 and 30 s, the third begins at 1090.
        m_ElapsedBefore += m_Runtime->GetClock().UnscaledTime();
        m_Runtime->SetApplicationFocus(false);
        SetBackground(true);
        m_Runtime->Quit();
        // The pilot is a system of this runtime, so the pointer would dangle after the reset
        // below.
        m_Pilot = nullptr;
        m_Runtime.reset();
    }

    // Away and back, as one reason among others to pause: an advert covering the game keeps it paused.
    void SetBackground(bool away) {
        Platform::ApplicationPause::Of(*m_Runtime).Set(*m_Runtime, Platform::ApplicationPause::Reason::Background, away);
    }

    // Steps whole frames, so it may overshoot by part of one. The 1e-9 absorbs rounding in the
    // summed frame times: running 2 s from 10, a clock at 11.9999999999 counts as 12 and costs no
    // extra frame.
    void Run(double seconds) {
        const double end = m_Runtime->GetClock().UnscaledTime() + seconds - 1e-9;
        while (m_Runtime->GetClock().UnscaledTime() < end) m_Runtime->Step();
    }

    bool RunStep(const ScenarioStep& step, std::string& error) {
        Engine::Runtime& rt = *m_Runtime;
        switch (step.kind) {
            case ScenarioStep::Kind::Hold:
                m_Pilot->Hold(step.direction);
                Run(step.seconds);
                m_Pilot->Stop();
                return true;
            case ScenarioStep::Kind::Wait:
                m_Pilot->Stop();
                Run(step.seconds);
                return true;
            case ScenarioStep::Kind::Autoplay:
                m_Pilot->Play();
                Run(step.seconds);
                m_Pilot->Stop();
                return true;
            case ScenarioStep::Kind::WalkTo: return WalkTo(step, error);
            case ScenarioStep::Kind::Tap:
            case ScenarioStep::Kind::Consent: return Tap(step, error);
            case ScenarioStep::Kind::Background:
                // The world keeps its clock while away, as the window's game does when minimised.
                m_Pilot->Stop();
                rt.SetApplicationFocus(false);
                SetBackground(true);
                Run(step.seconds);
                SetBackground(false);
                rt.SetApplicationFocus(true);
                return true;
            case ScenarioStep::Kind::GrantCoins:
                rt.GetSystem<DebugTools>()->GrantCoins(step.coins);
                rt.Step();  // granted at the start of that frame, once the currency manager exists
                return true;
            case ScenarioStep::Kind::Network: return SetNetwork(step.reachable, error);
            case ScenarioStep::Kind::NetworkPopup: return ShowNetworkPopup(error);
            case ScenarioStep::Kind::Restart:
                // Written first, because Shutdown destroys the runtime that `rt` refers to; `rt`
                // must not be used after that call.
                m_Trace.WriteEvent(rt, "restart", nlohmann::json::object());
                Shutdown();
                ++m_Result.restarts;
                if (!Start()) {
                    // Start left its reason in m_Result.error. It moves into `error`, so that Play
                    // can put the step's index and name in front of it.
                    error = "the game did not start again: " + m_Result.error;
                    m_Result.error.clear();
                    return false;
                }
                return true;
        }
        return true;
    }

    bool SetNetwork(bool reachable, std::string& error) {
        auto* network = m_Runtime->GetSystem<Platform::NetworkReachability>();
        if (!network) {
            error = "this run has no network stand-in";
            return false;
        }
        network->SetReachable(reachable);
        return true;
    }

    // Nothing in the game's flow shows the popup: the script does, as a configuration would.
    bool ShowNetworkPopup(std::string& error) {
        auto* manager = Tarvo::Tech::TarvoSDK::TryGet<Tarvo::Tech::NetworkManager>();
        if (!manager) {
            error = "no NetworkManager is registered with TarvoSDK";
            return false;
        }
        manager->ShowNoNetworkPopup();
        return true;
    }

    // Unlike Tap, this does not wait for the object to appear: a missing or hidden one fails at
    // once. Otherwise it steps frames until the pilot has arrived or the timeout is over.
    bool WalkTo(const ScenarioStep& step, std::string& error) {
        Engine::Runtime& rt = *m_Runtime;
        Engine::GameObject* object = rt.Find(step.object);
        if (!object) {
            error = rt.FindIncludingInactive(step.object) ? fmt::format("the object '{}' is hidden", step.object)
                                                          : fmt::format("no object named '{}'", step.object);
            return false;
        }
        m_Pilot->WalkTo(Autopilot::TargetFor(*object));
        const double end = rt.GetClock().UnscaledTime() + step.timeout;
        while (!m_Pilot->WalkArrived() && rt.GetClock().UnscaledTime() < end) rt.Step();
        m_Pilot->Stop();
        if (m_Pilot->WalkArrived()) return true;
        Engine::GameObject* avatar = m_Pilot->Avatar(rt);
        if (!avatar) {
            error = fmt::format("no player to walk to '{}'", step.object);
        } else {
            const Engine::Vector3 from = avatar->GetTransform().Position();
            const Engine::Vector3 to = object->GetTransform().Position();
            // Height is left out of the distance: from (0, 0, 0) to (3, 5, 4) it reads 5.0 units.
            error = fmt::format("did not reach '{}' within {} s (still {:.1f} units away)", step.object, step.timeout,
                                Engine::Vector2::Distance({from.x, from.z}, {to.x, to.z}));
        }
        return false;
    }

    // Serves tap and consent alike, since the script reader fills in the same object and timeout
    // fields for both. The button is looked up anew before each attempt, as it may appear while
    // waiting.
    bool Tap(const ScenarioStep& step, std::string& error) {
        Engine::Runtime& rt = *m_Runtime;
        const double end = rt.GetClock().UnscaledTime() + step.timeout;
        // The button may appear a moment later (a panel opening): wait for it to be pressable.
        for (;;) {
            Engine::GameObject* object = rt.Find(step.object);
            Engine::Button* button = object ? object->GetComponent<Engine::Button>() : nullptr;
            if (button && m_Pilot->Input().Tap(*button)) break;
            // Tested after the attempt, so there is still a try in the frame where the time runs
            // out. The messages tell apart an absent object, one without a shown button, and a
            // button that did not take the tap.
            if (rt.GetClock().UnscaledTime() >= end) {
                if (!rt.FindIncludingInactive(step.object)) error = fmt::format("no object named '{}'", step.object);
                else if (!button) error = fmt::format("'{}' is not a shown button", step.object);
                else error = fmt::format("the button '{}' could not be pressed within {} s", step.object, step.timeout);
                return false;
            }
            rt.Step();
        }
        // Down in one frame, up in the next; the click lands with the release.
        while (m_Pilot->Input().Tapping()) rt.Step();
        rt.Step();
        return true;
    }

    const ScenarioConfig& m_Config;
    const ScenarioScript& m_Script;
    // Declared before m_Runtime and so destroyed after it. One writer serves all sessions; each
    // Start attaches it to the new runtime.
    TraceWriter m_Trace;
    fs::path m_DataDirectory;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    Autopilot* m_Pilot = nullptr;
    double m_ElapsedBefore = 0;
    ScenarioResult m_Result;
};

}  // namespace

ScenarioResult PlayScenario(const ScenarioScript& script, const ScenarioConfig& config, std::ostream& trace) {
    // Declared before the session, so the session and its runtime are gone by the time the folder
    // is removed.
    TempDirectory temp;
    fs::path data = !script.dataDir.empty() ? script.dataDir : config.dataDirectory;
    if (data.empty()) {
        std::string pattern = (fs::temp_directory_path() / "salon-scenario-XXXXXX").string();
        // mkdtemp replaces the X's in the string with the name it created. temp.path is set only
        // after it succeeds, so a folder named by the script or the config is not deleted at the
        // end.
        if (!mkdtemp(pattern.data())) return {false, "cannot create a temporary data folder from " + pattern, 0};
        data = temp.path = pattern;
    }
    std::string error;
    if (!EnsureDirectory(data, error)) return {false, error, 0};
    Session session(config, script, trace);
    return session.Play(data);
}

// Returns 2 when the run cannot begin (bad script, no content folder, trace file that cannot be
// opened), 1 when the scenario fails and 0 when it plays through.
int RunScenario(const char* executable, const Options& options) {
    std::string error;
    auto script = ScenarioScript::Load(options.scenarioFile, error);
    if (!script) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    auto content = FindContentDirectory(executable);
    if (!content) {
        std::fprintf(stderr, "salon: no content folder next to %s (expected content/scenes/build.json)\n", executable);
        return 2;
    }
    if (options.quiet) Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);

    ScenarioConfig config;
    config.contentDirectory = *content;
    config.dataDirectory = options.dataDirectory;
    config.seed = options.seed;
    config.scene = options.scene.value_or(0);
    config.debug = options.debug;
    config.language = options.language;

    std::ofstream file;
    if (!options.traceFile.empty()) {
        file.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!file) {
            std::fprintf(stderr, "salon: cannot write the trace %s\n", options.traceFile.string().c_str());
            return 2;
        }
    }
    std::ostream& trace = options.traceFile.empty() ? std::cout : file;
    ScenarioResult result = PlayScenario(*script, config, trace);
    trace.flush();
    if (!result.ok) {
        std::fprintf(stderr, "salon: %s: %s\n", options.scenarioFile.string().c_str(), result.error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace Salon
