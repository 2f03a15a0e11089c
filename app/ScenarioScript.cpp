/*
 * Turns a JSON script into checked ScenarioStep values, or into one message that says where the
 * fault lies. Load reads the file and Parse takes JSON already in memory; both go through
 * ParseScript, which checks the top-level keys first and then hands each entry of "steps" to
 * ReadStep. ReadStep finds the action key in kActions, and ReadAction checks that key's value and
 * fills the fields its kind uses. The first fault ends the parse with no script.
 */
#include "app/ScenarioScript.h"

#include <fmt/format.h>

#include <array>
#include <initializer_list>
#include <string_view>

#include "engine/scene/RecordReader.h"
#include "app/PrivacyPopupDialog.h"

namespace Salon {

namespace {

using Kind = ScenarioStep::Kind;

// Ties a step kind to the further keys it accepts. The action's own key comes from kStepKindNames,
// so the parser and the trace use the same names.
struct Action {
    Kind kind;
    std::initializer_list<const char*> extras;  // other keys the step may carry
    std::string_view Key() const { return kStepKindNames.ToName(kind); }
};

// ReadStep recognises just the kinds listed here, so a new kind needs an entry. The 11 must match
// the entries: a spare slot would be zero-filled, which is Hold again, and each hold step would
// then be refused as having two actions.
const std::array<Action, 11> kActions = {{
    {Kind::Hold, {"seconds"}},
    {Kind::WalkTo, {"timeout"}},
    {Kind::Wait, {}},
    {Kind::Autoplay, {}},
    {Kind::Tap, {"timeout"}},
    {Kind::Restart, {}},
    {Kind::GrantCoins, {}},
    {Kind::Background, {}},
    {Kind::Network, {}},
    {Kind::NetworkPopup, {}},
    {Kind::Consent, {"timeout"}},
}};

std::string ActionList() {
    std::string list;
    for (const Action& a : kActions) list += (list.empty() ? "" : ", ") + std::string(a.Key());
    return list;
}

bool IsNumber(const nlohmann::json& j) { return j.is_number() && !j.is_boolean(); }

// Accepts more than 0 and at most one day: 0.5 and 86400 pass, 0 and 86401 do not. `out` is
// written only on success.
bool Seconds(const nlohmann::json& j, double& out, Engine::FieldContext& ctx) {
    if (!IsNumber(j) || j.get<double>() <= 0 || j.get<double>() > 24 * 3600) {
        ctx.error = "must be a positive number of game seconds";
        return false;
    }
    out = j.get<double>();
    return true;
}

// The action's own value; its faults name the step and the action: "step 3 ('hold'): ...".
bool ReadAction(const nlohmann::json& value, ScenarioStep& step, Engine::FieldContext& ctx) {
    switch (step.kind) {
        case Kind::Hold:
            if (!value.is_array() || value.size() != 2 || !IsNumber(value[0]) || !IsNumber(value[1])) {
                ctx.error = "must be a direction [x, y]";
                return false;
            }
            step.direction = {value[0].get<float>(), value[1].get<float>()};
            // Each axis is checked by itself, so a diagonal [1, 1] passes although its length is
            // about 1.41.
            if (step.direction.x < -1 || step.direction.x > 1 || step.direction.y < -1 || step.direction.y > 1) {
                ctx.error = "each axis must lie in -1..1";
                return false;
            }
            return true;
        case Kind::Wait:
        case Kind::Autoplay:
        case Kind::Background: return Seconds(value, step.seconds, ctx);
        case Kind::WalkTo:
        case Kind::Tap:
            if (!value.is_string() || value.get<std::string>().empty()) {
                ctx.error = "must name an object (a non-empty string)";
                return false;
            }
            step.object = value.get<std::string>();
            step.timeout = step.kind == Kind::WalkTo ? ScenarioScript::kDefaultWalkTimeout
                                                     : ScenarioScript::kDefaultTapTimeout;
            return true;
        case Kind::Consent:
            // The privacy popup can only be acknowledged, so "granted" is the one answer a tap gives.
            if (value == "granted") {
                // Consent becomes a tap on a fixed button, with the same default timeout; the
                // runner plays both with one method.
                step.object = PrivacyPopupDialog::ACKNOWLEDGE_BUTTON;
                step.timeout = ScenarioScript::kDefaultTapTimeout;
                return true;
            }
            ctx.error = "must be \"granted\" (the privacy popup's acknowledge button)";
            return false;
        case Kind::Restart:
        case Kind::NetworkPopup:
            // A comparison with the JSON value, not a truth test: 1 and "true" are refused, and so
            // is false, which would ask for nothing.
            if (value == true) return true;
            ctx.error = "must be true";
            return false;
        case Kind::Network:
            if (!value.is_boolean()) {
                ctx.error = "must be true (reachable) or false";
                return false;
            }
            step.reachable = value.get<bool>();
            return true;
        case Kind::GrantCoins:
            // The upper bound keeps the number within a 32-bit int, which the read into step.coins
            // needs. A fraction such as 5.0 is refused as well.
            if (!value.is_number_integer() || value.get<int64_t>() <= 0 || value.get<int64_t>() > 1'000'000'000) {
                ctx.error = "must be a positive whole number of coins";
                return false;
            }
            step.coins = value.get<int>();
            return true;
    }
    return false;
}

std::optional<ScenarioStep> ReadStep(const nlohmann::json& j, std::string where, std::string& error) {
    if (!j.is_object()) {
        error = where + ": must be an object with one action key (" + ActionList() + ")";
        return std::nullopt;
    }
    const Action* action = nullptr;
    for (const Action& a : kActions) {
        if (!j.contains(a.Key())) continue;
        // The pair is named in the order of kActions, not of the script: {"tap": "A", "wait": 1}
        // reports 'wait' and 'tap'.
        if (action) {
            error = fmt::format("{} ('{}'): has two actions, '{}' and '{}'", where, a.Key(), action->Key(), a.Key());
            return std::nullopt;
        }
        action = &a;
    }
    if (!action) {
        error = where + ": has no action key (expected one of " + ActionList() + ")";
        return std::nullopt;
    }
    ScenarioStep step;
    step.kind = action->kind;
    Engine::FieldContext ctx;
    Engine::RecordReader r(j, fmt::format("{} ('{}')", where, action->Key()), ctx);
    // The action key is declared here and read by the step after it, whose faults need no key.
    r.Custom(action->Key(), [](const nlohmann::json&, Engine::FieldContext&) { return true; });
    // Placed before the extra keys, because ReadAction sets the default timeout that a "timeout"
    // key then replaces: {"walkTo": "Counter", "timeout": 10} ends with 10, and without the key
    // with 30.
    r.Then([&] { return ReadAction(j.at(std::string(action->Key())), step, ctx) || r.Fail(ctx.error); });
    for (const char* extra : action->extras) {
        if (std::string_view(extra) == "seconds")
            r.Custom(
                "seconds", [&](const nlohmann::json& v, Engine::FieldContext& c) { return Seconds(v, step.seconds, c); },
                true);
        else r.Custom("timeout", [&](const nlohmann::json& v, Engine::FieldContext& c) { return Seconds(v, step.timeout, c); });
    }
    if (!r.Read()) {
        error = ctx.error;
        return std::nullopt;
    }
    return step;
}

// `where` names the script in faults of the top-level keys, and `prefix` goes in front of step
// faults. Load passes the file name, giving "run.json: step 2 ('hold'): ...", while Parse leaves
// the prefix empty.
std::optional<ScenarioScript> ParseScript(const nlohmann::json& j, const std::string& where, const std::string& prefix,
                                          std::string& error) {
    ScenarioScript script;
    Engine::FieldContext ctx;
    Engine::RecordReader r(j, where, ctx);
    r.Custom("seed",
             [&](const nlohmann::json& v, Engine::FieldContext& c) {
                 // Parsed text holds 7 as an unsigned number, while JSON built in code may hold it
                 // as a signed one; both pass. Testing for unsigned first lets seeds beyond the
                 // int64 range through.
                 if (v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0)) {
                     script.seed = v.get<uint64_t>();
                     return true;
                 }
                 c.error = "must be a non-negative whole number";
                 return false;
             })
        .Custom("dataDir",
                [&](const nlohmann::json& v, Engine::FieldContext& c) {
                    if (v.is_string() && !v.get<std::string>().empty()) {
                        script.dataDir = v.get<std::string>();
                        return true;
                    }
                    c.error = "must be a folder path (a non-empty string)";
                    return false;
                })
        .Custom("startUtc",
                [&](const nlohmann::json& v, Engine::FieldContext& c) {
                    if (Engine::Detail::ReadInteger(v, script.startUtc, c)) return true;
                    c.error = "must be whole seconds since 1970 (UTC)";
                    return false;
                })
        .Custom("settings",
                [&](const nlohmann::json& v, Engine::FieldContext& c) {
                    // Only the outer shape is checked here; the sections and keys inside are
                    // passed on as they stand.
                    if (v.is_object()) {
                        script.settings = v;
                        return true;
                    }
                    c.error = "must be an object of the platform stand-ins' settings";
                    return false;
                })
        .Custom(
            "steps",
            [](const nlohmann::json& v, Engine::FieldContext& c) {
                c.error = "must be an array of steps";
                return v.is_array();
            },
            true);
    if (!r.Read()) {
        error = ctx.error;
        return std::nullopt;
    }
    // Relies on the read above having found "steps" to be an array. An empty one is accepted and
    // gives a script without steps.
    const auto& steps = j.at("steps");
    for (size_t i = 0; i < steps.size(); ++i) {
        auto step = ReadStep(steps[i], prefix + "step " + std::to_string(i), error);
        if (!step) return std::nullopt;
        script.steps.push_back(*step);
    }
    return script;
}

}  // namespace

std::optional<ScenarioScript> ScenarioScript::Parse(const nlohmann::json& j, std::string& error) {
    return ParseScript(j, "the script", "", error);
}

std::optional<ScenarioScript> ScenarioScript::Load(const std::filesystem::path& file, std::string& error) {
    auto j = Engine::RecordReader::LoadFile(file.string(), error);
    if (!j) return std::nullopt;
    auto script = ParseScript(*j, file.string(), file.string() + ": ", error);
    if (!script) return std::nullopt;
    // Makes the folder independent of the working directory: "saves" in /tests/run.json becomes
    // /tests/saves. The file's path is made absolute first, as a bare "run.json" has an empty
    // parent path. Parse has no file to go by and keeps dataDir as written.
    if (!script->dataDir.empty() && script->dataDir.is_relative())
        script->dataDir = std::filesystem::absolute(file).parent_path() / script->dataDir;
    return script;
}

}  // namespace Salon
