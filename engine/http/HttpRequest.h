#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// One GET request. Aggregate so callers can write HttpRequest{.url = ..., .timeoutSeconds = 5}.
struct HttpRequest {
    std::string url;
    // Sent as "name: value", in order.
    std::vector<std::pair<std::string, std::string>> headers{};
    bool followRedirects = true;
    int maxRedirects = 5;
    // Limit for the whole transfer; 0 means none.
    double timeoutSeconds = 30;
    // Limit for connecting only; 0 means libcurl's default.
    double connectTimeoutSeconds = 10;
    // When set, a 2xx body is written here (atomically, via a temporary file next to it) and not
    // kept in memory; any other status leaves the file untouched and keeps its body in memory.
    std::filesystem::path downloadPath{};
    // A transfer that receives less than a byte a second for this long fails as a time-out,
    // downloads included; 0 means no limit.
    double stallSeconds = 30;
    // The largest body kept in memory (a download's file has no cap); a bigger answer fails
    // with HttpError::TooLarge instead of growing.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;

    static constexpr std::size_t kDefaultMaxBodyBytes = 64 * 1024 * 1024;
};

}  // namespace Engine
