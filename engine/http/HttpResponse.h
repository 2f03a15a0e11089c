#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Transport outcome. HTTP statuses are not errors: a 404 arrives with error None.
enum class HttpError {
    None,
    Timeout,     // connect, stall or whole-transfer limit reached
    Cancelled,   // HttpTask::Cancel or the client shutting down
    Connection,  // resolve, connect, send or receive failed
    Truncated,   // the connection closed before the announced body length arrived
    TooManyRedirects,
    InvalidUrl,  // malformed, or a scheme other than http/https
    FileError,   // the download file could not be written or moved into place
    TooLarge,    // the body was over HttpRequest::maxBodyBytes
    Other,
};

const char* ToString(HttpError error);

struct HttpResponse {
    long statusCode = 0;  // 0 when no response arrived
    // Headers of the final response, in arrival order, names as the server spelled them.
    std::vector<std::pair<std::string, std::string>> headers{};
    // Empty for a successful download, which went to HttpRequest::downloadPath.
    std::string body{};
    // Where the request ended up after redirects.
    std::string finalUrl{};
    HttpError error = HttpError::None;
    // Names the URL and what went wrong; empty when error is None.
    std::string errorMessage{};

    // True when the transfer completed, whatever the status code.
    bool Ok() const { return error == HttpError::None; }
    // Completed with a 2xx status.
    bool Succeeded() const { return Ok() && statusCode >= 200 && statusCode < 300; }
    // First header with this name, compared without case.
    std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace Engine
