#include "app/ScenarioScript.h"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>

namespace Salon {

namespace {

using Kind = ScenarioStep::Kind;

struct Action {
    const char* key;
    Kind kind;
    std::initializer_list<const char*> extras;  // other keys the step may carry
};

const std::array<Action, 8> kActions = {{
    {"hold", Kind::Hold, {"seconds"}},
    {"walkTo", Kind::WalkTo, {"timeout"}},
    {"wait", Kind::Wait, {}},
    {"autoplay", Kind::Autoplay, {}},
    {"tap", Kind::Tap, {"timeout"}},
    {"restart", Kind::Restart, {}},
    {"grantCoins", Kind::GrantCoins, {}},
    {"background", Kind::Background, {}},
}};

std::string ActionList() {
    std::string list;
    for (const Action& a : kActions) list += (list.empty() ? "" : ", ") + std::string(a.key);
    return list;
}

bool IsNumber(const nlohmann::json& j) { return j.is_number() && !j.is_boolean(); }

// Every failure below names the step and the key: "step 3 ('hold'): ...".
class StepReader {
public:
    StepReader(size_t index, const nlohmann::json& step, std::string& error) : m_Index(index), m_Step(step), m_Error(error) {}

    std::optional<ScenarioStep> Read() {
        if (!m_Step.is_object()) return Fail("", "must be an object with one action key (" + ActionList() + ")");
        const Action* action = nullptr;
        for (const Action& a : kActions) {
            if (!m_Step.contains(a.key)) continue;
            if (action) return Fail(a.key, fmt::format("has two actions, '{}' and '{}'", action->key, a.key));
            action = &a;
        }
        if (!action) return Fail("", "has no action key (expected one of " + ActionList() + ")");
        m_Key = action->key;
        for (auto& [key, value] : m_Step.items()) {
            (void)value;
            if (key == action->key) continue;
            bool allowed = false;
            for (const char* extra : action->extras) allowed = allowed || key == extra;
            if (!allowed) return Fail(key, fmt::format("unknown key '{}' for a '{}' step", key, action->key));
        }

        ScenarioStep step;
        step.kind = action->kind;
        const nlohmann::json& value = m_Step.at(action->key);
        switch (step.kind) {
            case Kind::Hold: {
                if (!value.is_array() || value.size() != 2 || !IsNumber(value[0]) || !IsNumber(value[1]))
                    return Fail(m_Key, "must be a direction [x, y]");
                step.direction = {value[0].get<float>(), value[1].get<float>()};
                if (step.direction.x < -1 || step.direction.x > 1 || step.direction.y < -1 || step.direction.y > 1)
                    return Fail(m_Key, "each axis must lie in -1..1");
                if (!m_Step.contains("seconds")) return Fail("seconds", "is missing (how long to hold)");
                if (!Seconds(m_Step.at("seconds"), "seconds", step.seconds)) return std::nullopt;
                break;
            }
            case Kind::Wait:
            case Kind::Autoplay:
            case Kind::Background:
                if (!Seconds(value, m_Key, step.seconds)) return std::nullopt;
                break;
            case Kind::WalkTo:
            case Kind::Tap:
                if (!value.is_string() || value.get<std::string>().empty())
                    return Fail(m_Key, "must name an object (a non-empty string)");
                step.object = value.get<std::string>();
                step.timeout = step.kind == Kind::WalkTo ? ScenarioScript::kDefaultWalkTimeout
                                                         : ScenarioScript::kDefaultTapTimeout;
                if (m_Step.contains("timeout") && !Seconds(m_Step.at("timeout"), "timeout", step.timeout))
                    return std::nullopt;
                break;
            case Kind::Restart:
                if (value != true) return Fail(m_Key, "must be true");
                break;
            case Kind::GrantCoins:
                if (!value.is_number_integer() || value.get<int64_t>() <= 0 || value.get<int64_t>() > 1'000'000'000)
                    return Fail(m_Key, "must be a positive whole number of coins");
                step.coins = value.get<int>();
                break;
        }
        return step;
    }

private:
    bool Seconds(const nlohmann::json& j, std::string_view key, double& out) {
        if (!IsNumber(j) || j.get<double>() <= 0 || j.get<double>() > 24 * 3600) {
            Fail(key, "must be a positive number of game seconds");
            return false;
        }
        out = j.get<double>();
        return true;
    }
    std::nullopt_t Fail(std::string_view key, const std::string& what) {
        if (key.empty()) m_Error = fmt::format("step {}: {}", m_Index, what);
        else if (m_Key.empty() || key == m_Key) m_Error = fmt::format("step {} ('{}'): {}", m_Index, key, what);
        else m_Error = fmt::format("step {} ('{}', key '{}'): {}", m_Index, m_Key, key, what);
        return std::nullopt;
    }

    size_t m_Index;
    const nlohmann::json& m_Step;
    std::string& m_Error;
    std::string m_Key;
};

}  // namespace

const char* StepKindName(ScenarioStep::Kind kind) {
    for (const Action& a : kActions)
        if (a.kind == kind) return a.key;
    return "?";
}

std::optional<ScenarioScript> ScenarioScript::Parse(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "the script must be a JSON object with \"steps\"";
        return std::nullopt;
    }
    ScenarioScript script;
    for (auto& [key, value] : j.items()) {
        if (key == "seed") {
            if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0)) {
                error = "'seed' must be a non-negative whole number";
                return std::nullopt;
            }
            script.seed = value.is_number_unsigned() ? value.get<uint64_t>() : static_cast<uint64_t>(value.get<int64_t>());
        } else if (key == "dataDir") {
            if (!value.is_string() || value.get<std::string>().empty()) {
                error = "'dataDir' must be a folder path (a non-empty string)";
                return std::nullopt;
            }
            script.dataDir = value.get<std::string>();
        } else if (key == "startUtc") {
            if (!value.is_number_integer()) {
                error = "'startUtc' must be whole seconds since 1970 (UTC)";
                return std::nullopt;
            }
            script.startUtc = value.get<int64_t>();
        } else if (key == "settings") {
            if (!value.is_object()) {
                error = "'settings' must be an object of the platform stand-ins' settings";
                return std::nullopt;
            }
            script.settings = value;
        } else if (key != "steps") {
            error = "unknown key '" + key + "' (expected seed, dataDir, startUtc, settings, steps)";
            return std::nullopt;
        }
    }
    if (!j.contains("steps") || !j.at("steps").is_array()) {
        error = "'steps' must be an array of steps";
        return std::nullopt;
    }
    const auto& steps = j.at("steps");
    for (size_t i = 0; i < steps.size(); ++i) {
        auto step = StepReader(i, steps[i], error).Read();
        if (!step) return std::nullopt;
        script.steps.push_back(*step);
    }
    return script;
}

std::optional<ScenarioScript> ScenarioScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return std::nullopt;
    }
    auto script = Parse(j, error);
    if (!script) {
        error = file.string() + ": " + error;
        return std::nullopt;
    }
    if (!script->dataDir.empty() && script->dataDir.is_relative())
        script->dataDir = std::filesystem::absolute(file).parent_path() / script->dataDir;
    return script;
}

}  // namespace Salon
