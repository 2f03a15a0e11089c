/*
 * Turns transport errors into names and looks up response headers by name.
 */
#include "engine/http/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace Engine {

// Returns string literals, so the caller frees nothing; a value outside the enumerators falls
// through to "Unknown".
const char* ToString(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "None";
        case HttpError::Timeout:
            return "Timeout";
        case HttpError::Cancelled:
            return "Cancelled";
        case HttpError::Connection:
            return "Connection";
        case HttpError::Truncated:
            return "Truncated";
        case HttpError::TooManyRedirects:
            return "TooManyRedirects";
        case HttpError::InvalidUrl:
            return "InvalidUrl";
        case HttpError::FileError:
            return "FileError";
        case HttpError::TooLarge:
            return "TooLarge";
        case HttpError::Other:
            return "Other";
    }
    return "Unknown";
}

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    // The four-iterator form also compares lengths, so "Content" does not match "Content-Type".
    // The unsigned char parameters keep bytes above 127 valid for std::tolower.
    auto same = [name](const std::string& candidate) {
        return std::equal(
            candidate.begin(), candidate.end(), name.begin(), name.end(),
            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    // Returns a copy of the first match; later headers with the same name are reachable only
    // through the list.
    for (const auto& [key, value] : headers) {
        if (same(key)) return value;
    }
    return std::nullopt;
}

}  // namespace Engine
