#pragma once
#include <cstdint>
#include <optional>

namespace Engine {

// Body bytes of the current response so far, against its Content-Length when the server sent one.
struct HttpProgress {
    int64_t received = 0;
    std::optional<int64_t> expected{};

    // In [0, 1]; 0 while the size is unknown.
    double Fraction() const {
        if (!expected || *expected <= 0) return 0;
        double f = double(received) / double(*expected);
        return f > 1 ? 1 : f;
    }
};

}  // namespace Engine
