#pragma once
#include <nlohmann/json.hpp>
#include "engine/base/JsonText.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vestra {

// Records to JSON text and back, through their nlohmann to_json / from_json (for instance
// VESTRA_PROPERTY_FIELDS, which keeps the defaults of absent fields).
class JsonSerializer {
public:
    template <typename T>
    static std::string Serialize(const T& value, bool pretty = false) {
        return nlohmann::json(value).dump(pretty ? 2 : -1);
    }
    // None, with the reason in `error`, for text that is not JSON or does not fit T.
    template <typename T>
    static std::optional<T> Deserialize(std::string_view text, std::string* error = nullptr) {
        std::string reason;
        std::optional<nlohmann::json> parsed = Engine::JsonText::Parse(text, reason);
        if (!parsed) {
            if (error) *error = reason;
            return std::nullopt;
        }
        try {
            return parsed->get<T>();
        } catch (const nlohmann::json::exception& e) {
            if (error) *error = e.what();
            return std::nullopt;
        }
    }
};

}  // namespace Vestra
