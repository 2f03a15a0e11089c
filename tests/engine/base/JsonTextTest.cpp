/*
 * Checks that JSON text is parsed with a limit on nesting, that errors name the field where
 * parsing stopped, and that writing keeps to the same limit. Parse and Dump return an empty
 * optional on failure and put the reason in the error string passed to them. The cases sit on both
 * sides of the limit, and some go far beyond it.
 */
#include "engine/base/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::JsonText;
using nlohmann::json;

// Gives that many empty arrays inside each other: Nested(2) is "[[]]".
std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonText, BadTextIsAnErrorNamingTheFieldItWasIn) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // empty: the text parses
    };
    // Errors are given as fragments to look for. Paths join keys with dots and put zero-based
    // indexes in brackets, so the price of the second chair is "chairs[1].price". 256 levels still
    // parse and 257 do not.
    const Case cases[] = {
        {"plain object", R"({"a": [1, {"b": 2}]})", ""},
        {"number out of range", R"({"chairs": [{"price": 5}, {"price": 1e999}]})",
         "number overflow parsing '1e999' at field \"chairs[1].price\""},
        {"negative out of range", "[0, -1e400]", "number overflow parsing '-1e400' at field \"[1]\""},
        {"syntax error", R"({"a": {"b": tru}})", "at field \"a.b\""},
        {"error at the top", "nope", "syntax error"},
        {"as deep as allowed", Nested(JsonText::kMaxDepth), ""},
        {"one level too deep", Nested(JsonText::kMaxDepth + 1), "nested deeper than 256 levels at field \"[0][0]"},
        {"far too deep", R"({"save": )" + Nested(1'000'000) + "}", "nested deeper than 256 levels at field \"save[0]"},
        {"comment without the option", "{} // done", "syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::optional<json> parsed = JsonText::Parse(c.text, error);
        if (c.error.empty()) {
            ASSERT_TRUE(parsed) << error;
            EXPECT_EQ(*parsed, json::parse(c.text));
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // The JSON library starts its own messages with this prefix; it must not reach the
            // caller.
            EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
        }
    }
}

TEST(JsonText, OptionsAllowCommentsAFlatterLimitAndAnObserver) {
    std::string error;
    JsonText::Options options;
    options.comments = true;
    options.maxDepth = 2;
    std::vector<std::string> keys;
    // Records depth and key together. The outermost object counts as level 1, so "a" gives "1a"
    // and "b", one object further in, gives "2b".
    options.observe = [&](int depth, json::parse_event_t event, const json& parsed) {
        if (event == json::parse_event_t::key) keys.push_back(std::to_string(depth) + parsed.get<std::string>());
    };
    EXPECT_EQ(JsonText::Parse("{\"a\": {\"b\": 1}} // two levels", error, options), json::parse(R"({"a": {"b": 1}})"));
    EXPECT_EQ(keys, (std::vector<std::string>{"1a", "2b"}));
    // The array is a third level, one more than maxDepth allows, and the error names the field
    // that holds it.
    EXPECT_FALSE(JsonText::Parse(R"({"a": {"b": [1]}})", error, options));
    EXPECT_NE(error.find("nested deeper than 2 levels at field \"a.b\""), std::string::npos) << error;
}

TEST(JsonText, AValueTooDeepToReadBackIsNotWritten) {
    json deep = 1;
    // Wraps the value from the inside out, moving it each time so that the growing tree is never
    // copied.
    for (int i = 0; i < 300000; ++i) {
        json wrapper = json::array();
        wrapper.push_back(std::move(deep));
        deep = std::move(wrapper);
    }
    std::string error;
    EXPECT_TRUE(JsonText::NestedDeeperThan(deep, JsonText::kMaxDepth));
    EXPECT_FALSE(JsonText::Dump(deep, error));
    EXPECT_EQ(error, "nested deeper than 256 levels");

    const json flat = json::parse(Nested(JsonText::kMaxDepth));
    // The limit itself is allowed: 256 levels are not deeper than 256, but they are deeper than
    // 255.
    EXPECT_FALSE(JsonText::NestedDeeperThan(flat, JsonText::kMaxDepth));
    EXPECT_TRUE(JsonText::NestedDeeperThan(flat, JsonText::kMaxDepth - 1));
    EXPECT_EQ(JsonText::Dump(flat, error), Nested(JsonText::kMaxDepth));
    // 0xFF cannot occur in UTF-8, so it is written as the replacement character U+FFFD, whose
    // bytes are EF BF BD, and the dump still succeeds.
    EXPECT_EQ(JsonText::Dump(json("bad \xff byte"), error), "\"bad \xEF\xBF\xBD byte\"");
}

}  // namespace
