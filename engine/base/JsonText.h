#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Every JSON text the project reads or writes goes through here, so that bad input is an error
// message and never an uncaught exception or a stack overflow. nlohmann's own parser is iterative,
// but copying, comparing and dumping a value recurse once per level.
class JsonText {
public:
    // Far deeper than any scene, save or answer the game makes; far shallower than the stack allows.
    static constexpr int kMaxDepth = 256;

    struct Options {
        bool comments = false;  // "//" and "/* */" comments are skipped
        int maxDepth = kMaxDepth;
        // Sees every parse event, as nlohmann's parser callback does, for checks of its own.
        std::function<void(int depth, nlohmann::json::parse_event_t event, const nlohmann::json& parsed)> observe;
    };

    // The value, or none with `error` saying what is wrong and at which field, e.g.
    // "number overflow parsing '1e999' at field \"objects[2].speed\"": malformed text, a number
    // out of range, or nesting deeper than maxDepth.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error, Options options);
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error) {
        return Parse(text, error, Options{});
    }

    // Whether a value has more than `levels` levels of arrays and objects; no recursion.
    static bool NestedDeeperThan(const nlohmann::json& value, int levels);

    // Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
    // U+10FFFF), as every JSON text must be.
    static bool IsUtf8(std::string_view text);

    // Compact text with invalid UTF-8 replaced, or none with `error` when nested too deep to write.
    static std::optional<std::string> Dump(const nlohmann::json& value, std::string& error, int maxDepth = kMaxDepth);
};

}  // namespace Engine
