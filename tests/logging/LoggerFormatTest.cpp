/*
 * Checks how a composite format string and its arguments become message text. Values are wrapped
 * as FormatArg, then go either straight to FormatComposite as an array or into a MessageArgs,
 * whose Format() picks slots or array by argsCount. Malformed text must end in
 * std::invalid_argument rather than in partial output.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "logging/MessageArgs.h"

using Vestra::FilteredLogger::FormatArg;
using Vestra::FilteredLogger::FormatComposite;
using Vestra::FilteredLogger::MessageArgs;

namespace {

// On is 3 rather than 1, so the "mode 3" case shows that the enumerator's value is printed, not
// its position or name.
enum class Mode { Off = 0, On = 3 };

static_assert(std::is_constructible_v<FormatArg, int>, "numbers are copied, temporaries included");
static_assert(std::is_constructible_v<FormatArg, const std::string&>);
static_assert(!std::is_constructible_v<FormatArg, std::string&&>, "a temporary object would dangle");

TEST(LoggerFormatTest, CompositePlaceholdersAreFilledByIndex) {
    const std::string name = "banner";
    const int count = 42;
    const double ratio = 0.5;
    const std::array<FormatArg, 4> args{name, count, ratio, Mode::On};  // numbers and enumerations are copied
    const std::pair<const char*, const char*> cases[] = {
        {"{0} shown {1} times", "banner shown 42 times"},
        {"{1}{1} {0}", "4242 banner"},
        {"{{literal}} {0}", "{literal} banner"},
        {"[{1,5}] [{1,-5}]", "[   42] [42   ]"},
        {"{2:.2f} {1:x}", "0.50 2a"},
        {"mode {3}", "mode 3"},
        {"no placeholders", "no placeholders"},
    };
    for (const auto& [format, expected] : cases) {
        SCOPED_TRACE(format);
        EXPECT_EQ(FormatComposite(format, args), expected);
    }
}

TEST(LoggerFormatTest, MalformedFormatsFailWithTheirText) {
    const int one = 1;
    const std::array<FormatArg, 1> args{one};
    // With one argument only index 0 exists, so {1} is out of range; the others are an unclosed
    // brace, a stray closing brace, a non-numeric index and an empty width.
    for (const char* format : {"{1}", "{0", "}", "{x}", "{0,}"}) {
        SCOPED_TRACE(format);
        try {
            FormatComposite(format, args);
            ADD_FAILURE() << "no failure";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(format), std::string::npos) << e.what();
        }
    }
}

TEST(LoggerFormatTest, MessageArgsUseTheirSlotsOrTheirArray) {
    const int a = 1;
    const std::string b = "two";
    MessageArgs none;
    none.format = "{0} is kept as is";
    EXPECT_EQ(none.Format(), "{0} is kept as is") << "no arguments: the format is not parsed";

    MessageArgs slots;  // borrowed values outlive the formatting
    slots.format = "{0}-{1}";
    slots.arg0 = a;
    slots.arg1 = b;
    slots.argsCount = 2;
    EXPECT_EQ(slots.Format(), "1-two");

    const std::array<FormatArg, 4> many{a, b, a, b};
    MessageArgs array;
    array.format = "{3}{2}{1}{0}";
    // kArgumentArray in argsCount makes Format() read parameters instead of the numbered slots;
    // the reversed indexes pick b, a, b, a.
    array.argsCount = MessageArgs::kArgumentArray;
    array.parameters = many;
    EXPECT_EQ(array.Format(), "two1two1");

    array.parameters = {};
    EXPECT_THROW(array.Format(), std::invalid_argument) << "the array form without an array";
}

}  // namespace
