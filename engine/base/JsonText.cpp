#include "engine/base/JsonText.h"

#include <fmt/format.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

using nlohmann::json;

namespace {

// Thrown from the parse callback to stop at the first level too many.
struct TooDeep {};

// Where the parser is: one entry per open array or object.
struct Level {
    bool array = false;
    std::string key;   // the member being read, in an object
    size_t index = 0;  // the element being read, in an array
};

std::string FieldName(const std::vector<Level>& levels) {
    std::string name;
    for (const Level& level : levels) {
        if (level.array)
            name += fmt::format("[{}]", level.index);
        else if (!level.key.empty())
            name += (name.empty() ? "" : ".") + level.key;
    }
    return name;
}

std::string WithField(std::string message, const std::vector<Level>& levels) {
    std::string field = FieldName(levels);
    if (!field.empty()) message += fmt::format(" at field \"{}\"", field);
    return message;
}

// nlohmann prefixes its messages with "[json.exception.<kind>.<id>] ".
std::string_view WithoutPrefix(std::string_view message) {
    if (message.starts_with("[json.exception.")) {
        size_t end = message.find("] ");
        if (end != std::string_view::npos) message.remove_prefix(end + 2);
    }
    return message;
}

}  // namespace

std::optional<json> JsonText::Parse(std::string_view text, std::string& error, Options options) {
    std::vector<Level> levels;
    auto track = [&](int depth, json::parse_event_t event, json& parsed) {
        if (options.observe) options.observe(depth, event, parsed);
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                if (static_cast<int>(levels.size()) >= options.maxDepth) throw TooDeep{};
                levels.push_back({event == json::parse_event_t::array_start, {}, 0});
                break;
            case json::parse_event_t::key:
                levels.back().key = parsed.get<std::string>();
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                levels.pop_back();
                [[fallthrough]];
            case json::parse_event_t::value:
                if (!levels.empty() && levels.back().array) ++levels.back().index;
                break;
        }
        return true;
    };
    try {
        return json::parse(text, track, true, options.comments);
    } catch (const TooDeep&) {
        error = WithField(fmt::format("nested deeper than {} levels", options.maxDepth), levels);
    } catch (const json::exception& e) {
        error = WithField(std::string(WithoutPrefix(e.what())), levels);
    }
    return std::nullopt;
}

bool JsonText::NestedDeeperThan(const json& value, int levels) {
    std::vector<std::pair<const json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        if (depth + 1 > levels) return true;
        for (const json& child : *node) pending.emplace_back(&child, depth + 1);
    }
    return false;
}

std::optional<std::string> JsonText::Dump(const json& value, std::string& error, int maxDepth) {
    if (NestedDeeperThan(value, maxDepth)) {
        error = fmt::format("nested deeper than {} levels", maxDepth);
        return std::nullopt;
    }
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool JsonText::IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The sequence's length, the lead byte's bits of the value, and the least value it may hold.
        size_t length = 4;
        uint32_t value = lead & 0x07, least = 0x10000;
        if ((lead & 0xe0) == 0xc0) {
            length = 2, value = lead & 0x1f, least = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3, value = lead & 0x0f, least = 0x800;
        } else if ((lead & 0xf8) != 0xf0) {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            value = (value << 6) | (next & 0x3f);
        }
        if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

}  // namespace Engine
