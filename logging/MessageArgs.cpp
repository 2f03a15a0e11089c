/*
 * Turns a format and its arguments into text in one left-to-right pass. FormatComposite copies
 * literal text and hands each placeholder to FormatItem, which moves the shared index past it.
 * Malformed input throws from BadFormat, so a caller never receives half-formatted text.
 */
#include "logging/MessageArgs.h"

#include <array>
#include <stdexcept>

namespace Vestra::FilteredLogger {

namespace {

[[noreturn]] void BadFormat(std::string_view format, std::string_view why) {
    throw std::invalid_argument("Log format \"" + std::string(format) + "\": " + std::string(why));
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts as
// one character.
size_t CountCharacters(std::string_view utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void SkipBlanks(std::string_view f, size_t& i) {
    while (i < f.size() && f[i] == ' ') ++i;
}

bool ReadNumber(std::string_view f, size_t& i, long& value) {
    const size_t start = i;
    // The limit is tested before each digit, so the value stays at or below 9,999,999 and cannot
    // overflow. In "{12345678}" reading stops after 1234567, and the left-over 8 makes the
    // placeholder count as not closed.
    value = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9' && value < 1'000'000) value = value * 10 + (f[i++] - '0');
    return i > start;
}

// One "{...}" item starting at f[i] == '{'; leaves i after its '}'.
void FormatItem(std::string_view f, size_t& i, std::span<const FormatArg> args, std::string& out) {
    ++i;
    SkipBlanks(f, i);
    long index = 0;
    if (!ReadNumber(f, i, index)) BadFormat(f, "a placeholder needs an argument index");
    SkipBlanks(f, i);
    long width = 0;
    bool leftAligned = false;
    if (i < f.size() && f[i] == ',') {
        ++i;
        SkipBlanks(f, i);
        if (i < f.size() && f[i] == '-') {
            leftAligned = true;
            ++i;
        }
        if (!ReadNumber(f, i, width)) BadFormat(f, "an alignment needs a number");
        SkipBlanks(f, i);
    }
    std::string_view spec;
    if (i < f.size() && f[i] == ':') {
        // The spec ends at the first '}', so it cannot contain one itself.
        const size_t start = ++i;
        while (i < f.size() && f[i] != '}') ++i;
        spec = f.substr(start, i - start);
    }
    if (i >= f.size() || f[i] != '}') BadFormat(f, "a placeholder is not closed");
    ++i;
    if (index >= static_cast<long>(args.size()))
        BadFormat(f, "index " + std::to_string(index) + " is past the " + std::to_string(args.size()) + " argument(s)");
    if (width == 0) {
        args[static_cast<size_t>(index)].AppendTo(out, spec);
        return;
    }
    // Padding depends on the finished length, so the text is built apart first. "{0,-6}" with
    // "abc" appends "abc" and three spaces; text longer than the width is kept whole.
    std::string text;
    args[static_cast<size_t>(index)].AppendTo(text, spec);
    const size_t length = CountCharacters(text);
    const std::string padding(length < static_cast<size_t>(width) ? static_cast<size_t>(width) - length : 0, ' ');
    out += leftAligned ? text + padding : padding + text;
}

}  // namespace

std::string FormatComposite(std::string_view f, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(f.size() + 16 * args.size());
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        // Doubled braces are tested before placeholders, so "{{0}}" yields the literal "{0}" and
        // reads no argument.
        if (c == '{' && i + 1 < f.size() && f[i + 1] == '{') {
            out.push_back('{');
            i += 2;
        } else if (c == '{') {
            FormatItem(f, i, args, out);
        } else if (c == '}') {
            if (i + 1 >= f.size() || f[i + 1] != '}') BadFormat(f, "a '}' without its '{' (write \"}}\")");
            out.push_back('}');
            i += 2;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

std::string MessageArgs::Format() const {
    // Tested before the range check, which would refuse this marker as being above 3.
    if (argsCount == kArgumentArray) {
        if (parameters.data() == nullptr) BadFormat(format, "the argument array (parameters) is null");
        return FormatComposite(format, parameters);
    }
    if (argsCount < 0 || argsCount > 3) BadFormat(format, "argsCount " + std::to_string(argsCount) + " is not 0 to 3");
    // The format is not parsed here, so "{{" stays doubled and a lone brace is no error.
    if (argsCount == 0) return std::string(format);
    // Copied side by side because a span needs contiguous elements. The span covers argsCount
    // slots only, so "{2}" with two arguments fails.
    const std::array<FormatArg, 3> slots{arg0, arg1, arg2};
    return FormatComposite(format, std::span<const FormatArg>(slots.data(), static_cast<size_t>(argsCount)));
}

}  // namespace Vestra::FilteredLogger
