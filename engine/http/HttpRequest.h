#pragma once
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
};

}  // namespace Engine
