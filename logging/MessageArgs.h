#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "logging/FormatArg.h"

namespace Vestra::FilteredLogger {

// A format and its arguments, turned into text only for an output that accepts the message.
// Up to three arguments travel in the slots, more in the borrowed array.
struct MessageArgs {
    static constexpr int16_t kArgumentArray = 32767;

    std::string_view format;
    FormatArg arg0;
    FormatArg arg1;
    FormatArg arg2;
    int16_t argsCount = 0;                  // 0 to 3, or kArgumentArray
    std::span<const FormatArg> parameters;  // with kArgumentArray; a null span is no array

    // The format itself without arguments, else its composite formatting. Fails with
    // std::invalid_argument for the array form without an array or for a malformed format.
    std::string Format() const;
};

// Composite formatting: "{index[,alignment][:spec]}" with "{{" and "}}" for literal braces.
// The alignment pads to that many characters (negative: left-aligned); spec uses fmt's syntax.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);

}  // namespace Vestra::FilteredLogger
