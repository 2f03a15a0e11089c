#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class LoadOutcome {
    Loaded,              // the file was complete and well formed
    Missing,             // no file yet: an empty store
    RestoredFromBackup,  // the file was missing, damaged or unreadable; the .bak copy replaced it
    Reset,               // the file was damaged and no usable .bak existed: an empty store
    Unreadable           // neither the file nor its .bak could be read (permissions, I/O error): empty
};

struct LoadedDocument {
    nlohmann::json body = nlohmann::json::object();
    LoadOutcome outcome = LoadOutcome::Missing;
};

// A store file: the header line "SALONSTORE 1 <body bytes> <crc32 of body, 8 hex digits>\n" and
// then the JSON body, so a truncated, mixed or altered file is told from a complete one.
class StorageDocument {
public:
    // Empty when the body has the shape the store expects, otherwise the reason it has not.
    using ShapeCheck = std::function<std::string(const nlohmann::json& body)>;

    // Throws std::length_error when the body is nested too deep to be read back.
    static std::string Encode(const nlohmann::json& body);
    // The same for a body already serialized as JSON text.
    static std::string Wrap(std::string_view bodyText);
    static std::optional<nlohmann::json> Decode(std::string_view bytes, std::string& reason);
    static uint32_t Crc32(std::string_view bytes);

    // Reads a store file after removing the temporaries of a killed write. A damaged one is copied
    // aside as "<file>.corrupt" (replacing an older copy); a missing, damaged or unreadable one is
    // replaced by its .bak when that is sound; each step is logged.
    static LoadedDocument Load(const std::filesystem::path& path, const ShapeCheck& check);
};

}  // namespace Engine
