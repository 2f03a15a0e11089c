/*
 * Saves a session's input as JSON, reads it back with checks, and plays it without a window. The
 * saved seed and the input rows travel together: RunReplay puts the seed into a copy of the
 * options, starts a session with them, then feeds the rows in before each step until the last
 * recorded frame is reached.
 */
#include "app/desktop/SessionReplay.h"

#include "engine/ui/InputSystem.h"

#include "engine/base/JsonText.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/desktop/Session.h"
#include "engine/core/Runtime.h"

namespace Salon::Desktop {

void SaveRecordedInput(const std::vector<RecordedInput>& input, const std::filesystem::path& path, uint64_t seed) {
    nlohmann::json steps = nlohmann::json::array();
    // The order of these five values is the file format. LoadRecordedInput reads them back by
    // index, so the two must change together.
    for (const RecordedInput& r : input) steps.push_back({r.frame, static_cast<int>(r.kind), r.finger, r.value.x, r.value.y});
    std::ofstream out(path);
    out << nlohmann::json{{"seed", seed}, {"input", steps}}.dump() << "\n";
}

std::optional<RecordedSession> LoadRecordedInput(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    std::optional<nlohmann::json> parsed = Engine::JsonText::Parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
    if (!parsed || !parsed->is_object() || !parsed->contains("input") || !(*parsed)["input"].is_array()) {
        // The old error text, here the parser's reason, is read before the assignment replaces it;
        // it is added only when parsing itself failed.
        error = path.string() + ": not a recorded session ({\"seed\": n, \"input\": [...]})" + (parsed ? "" : ": " + error);
        return std::nullopt;
    }
    const nlohmann::json& j = *parsed;
    RecordedSession session;
    // A missing, negative or fractional seed leaves the default of 1 rather than failing the load.
    if (j.contains("seed") && j["seed"].is_number_unsigned()) session.seed = j["seed"].get<uint64_t>();
    // These bounds hold as long as Key stays the last kind and F1 the last key; an enumerator
    // added after either would be refused here.
    constexpr int kLastKind = static_cast<int>(RecordedInput::Kind::Key);
    constexpr int kLastKey = static_cast<int>(Engine::InputSystem::Key::F1);
    for (size_t i = 0; i < j["input"].size(); ++i) {
        const nlohmann::json& e = j["input"][i];
        const bool shaped = e.is_array() && e.size() == 5 && e[0].is_number_integer() && e[1].is_number_integer() &&
                            e[2].is_number_integer() && e[3].is_number() && e[4].is_number();
        // In a key entry the finger slot carries the key's number, so it gets a range check that
        // other kinds do not. Testing shaped first keeps the conversions away from values of the
        // wrong type.
        const bool badKey = shaped && e[1].get<int>() == static_cast<int>(RecordedInput::Kind::Key) &&
                            (e[2].get<int>() < 0 || e[2].get<int>() > kLastKey);
        if (!shaped || e[1].get<int>() < 0 || e[1].get<int>() > kLastKind || badKey) {
            error = path.string() + ": input[" + std::to_string(i) + "] is not [frame, kind, finger, x, y]";
            return std::nullopt;
        }
        session.input.push_back({e[0].get<int64_t>(), static_cast<RecordedInput::Kind>(e[1].get<int>()), e[2].get<int>(),
                                 {e[3].get<float>(), e[4].get<float>()}});
    }
    return session;
}

int RunReplay(const char* executable, const Options& options) {
    std::string error;
    auto session = LoadRecordedInput(options.replayFile, error);
    if (!session) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    Options replay = options;
    replay.seed = session->seed;
    replay.autoplay = false;  // the recorded input is the only player
    auto runtime = StartSession(executable, replay, {1280, 720}, error);
    if (!runtime) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    // The last entry sets the length of the run, which relies on the entries being in frame order.
    // With no input the target is frame 0.
    const int64_t last = session->input.empty() ? 0 : session->input.back().frame;
    size_t cursor = 0;
    while (runtime->GetClock().FrameCount() < last && !runtime->QuitRequested()) {
        // The cursor is kept across steps, so each call resumes in the list where the previous one
        // stopped.
        DesktopInput::Replay(*runtime, session->input, cursor);
        runtime->Step();
    }
    runtime->Quit();
    std::printf("replayed=%zu frames=%lld game_seconds=%.2f\n", cursor,
                static_cast<long long>(runtime->GetClock().FrameCount()), runtime->GetClock().Time());
    return 0;
}

}  // namespace Salon::Desktop
