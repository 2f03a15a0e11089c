/*
 * Reads small JSON records into a struct through a RecordReader chain and checks both the values
 * and the wording of the errors. ReadBox is the shared sample reader: the tests hand it a record
 * and a FieldContext, it fills the Box, and when it returns false the message is in ctx.error. The
 * last test leaves ReadBox aside and loads whole files from a temporary folder, where the error
 * comes back through a string argument instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/scene/RecordReader.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"

using Fixtures::LogCapture;
using Fixtures::TempDir;

namespace {

enum class Shape { ROUND = 0, SQUARE = 1 };
// A member can be given by name or by number: the tests read 1 as SQUARE, while 2 is refused in
// the same words as an unknown name.
constexpr auto kShapeNames = Engine::MakeEnumNames<Shape>("shape", {{"ROUND", Shape::ROUND}, {"SQUARE", Shape::SQUARE}});

struct Part {
    std::string name;
    int32_t count = 0;
};

// The defaults are what a reader leaves behind for absent keys, so some differ from zero to make
// that visible. The field types matter as well: they decide which range fault a number meets, such
// as -1 for the unsigned 8-bit field.
struct Box {
    std::string label = "none";
    int32_t count = 1;
    uint8_t small = 0;
    float rate = 1;
    double weight = 0;
    bool open = false;
    Shape shape = Shape::ROUND;
    std::vector<Part> parts;
};

// Reads a box the way content readers do: a name, required keys, a list of records, a check.
bool ReadBox(const nlohmann::json& j, Box& box, Engine::FieldContext& ctx,
             Engine::UnknownKeys unknown = Engine::UnknownKeys::Fail) {
    Engine::RecordReader r(j, "boxes.json, Boxes[3]", ctx);
    return r.Unknown(unknown)
        .Required("label", box.label)
        .Then([&] {
            // From here on messages carry the label, as in "Boxes[3] (a)". It can only come after
            // the label has been read.
            r.Name(box.label);
            return true;
        })
        .Key("count", box.count)
        .Key("small", box.small)
        .Key("rate", box.rate)
        .Key("weight", box.weight)
        .Key("open", box.open)
        .Key("shape", box.shape, kShapeNames)
        .Records("parts",
                 [&](const nlohmann::json& item, const std::string& where) {
                     // The item gets its own reader but shares ctx, so a fault inside it ends up
                     // in the same error. The where text already holds the index, as in
                     // "parts[1]". A part joins the list only after it was read in full.
                     Part part;
                     if (!Engine::RecordReader(item, where, ctx)
                              .Required("name", part.name)
                              .Key("count", part.count)
                              .Read())
                         return false;
                     box.parts.push_back(part);
                     return true;
                 })
        .Then([&] { return box.count >= 0 || r.Fail("count", "must not be negative"); })
        .Read();
}

}  // namespace

TEST(RecordReader, ReadsDeclaredKeysAndKeepsDefaultsForAbsentOnes) {
    Engine::FieldContext ctx;
    Box box;
    // An integer is accepted for the float rate, and the shape is given by number here.
    ASSERT_TRUE(ReadBox({{"label", "crate"}, {"rate", 2}, {"shape", 1}, {"parts", {{{"name", "lid"}, {"count", 2}}}}},
                        box, ctx))
        << ctx.error;
    EXPECT_EQ(box.label, "crate");
    EXPECT_FLOAT_EQ(box.rate, 2.f);
    EXPECT_EQ(box.shape, Shape::SQUARE);
    // The record has no count, so the default of 1 stays.
    EXPECT_EQ(box.count, 1);
    EXPECT_FALSE(box.open);
    ASSERT_EQ(box.parts.size(), 1u);
    EXPECT_EQ(box.parts[0].count, 2);
}

// Every fault is one message naming the file, the record (with its name once known), the key and why.
TEST(RecordReader, FaultsNameTheFileTheRecordAndTheKey) {
    struct Case {
        const char* what;
        nlohmann::json record;
        // Each string must occur somewhere in the message. The long ones fix the exact wording,
        // the short ones only the facts that matter.
        std::vector<std::string> mentions;
    };
    // JSON text has no way to write infinity, so the value is built in memory.
    const nlohmann::json infinite = std::numeric_limits<double>::infinity();
    // Texts with "Boxes[3]:" and no "(a)" belong to faults found before the record has its name:
    // not an object, an unknown key, a missing label. The unknown key is reported that way even
    // though its record has a label. The last case has a well-formed count of -2 and is refused by
    // the closing check in ReadBox.
    const std::vector<Case> cases = {
        {"not an object", nlohmann::json::array(), {"boxes.json, Boxes[3]: expected an object with \"label\", found array"}},
        {"unknown key", {{"label", "a"}, {"cuont", 2}}, {"boxes.json, Boxes[3]: unknown key \"cuont\""}},
        {"missing key", {{"count", 2}}, {"boxes.json, Boxes[3]: \"label\": is missing"}},
        {"wrong type", {{"label", "a"}, {"count", "two"}}, {"Boxes[3] (a): \"count\"", "integer", "string \"two\""}},
        {"fraction for an integer", {{"label", "a"}, {"count", 2.5}}, {"(a): \"count\"", "integer", "2.5"}},
        {"integer beyond 32 bits", {{"label", "a"}, {"count", 5'000'000'000LL}}, {"\"count\"", "out of range", "32-bit"}},
        {"negative unsigned", {{"label", "a"}, {"small", -1}}, {"\"small\"", "out of range", "unsigned 8-bit"}},
        {"huge unsigned", {{"label", "a"}, {"count", std::numeric_limits<uint64_t>::max()}}, {"\"count\"", "out of range"}},
        {"number beyond float", {{"label", "a"}, {"rate", 1e300}}, {"\"rate\"", "out of range", "32-bit number"}},
        {"infinite number", {{"label", "a"}, {"weight", infinite}}, {"\"weight\"", "out of range"}},
        {"boolean as text", {{"label", "a"}, {"open", "yes"}}, {"\"open\"", "boolean"}},
        {"unknown member", {{"label", "a"}, {"shape", "OVAL"}}, {"\"shape\": names no shape (ROUND, SQUARE): \"OVAL\""}},
        {"member value out of range", {{"label", "a"}, {"shape", 2}}, {"\"shape\"", "names no shape"}},
        {"list of no list", {{"label", "a"}, {"parts", 3}}, {"(a): \"parts\": expected a list"}},
        {"bad item", {{"label", "a"}, {"parts", {{{"name", "x"}}, {{"count", 1}}}}}, {"boxes.json, Boxes[3] (a), parts[1]: \"name\": is missing"}},
        {"check after reading", {{"label", "a"}, {"count", -2}}, {"(a): \"count\": must not be negative"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh context and box for each case, so no message or value carries over.
        Engine::FieldContext ctx;
        Box box;
        EXPECT_FALSE(ReadBox(c.record, box, ctx));
        for (const std::string& m : c.mentions) EXPECT_NE(ctx.error.find(m), std::string::npos) << ctx.error;
    }
}

TEST(RecordReader, UnknownKeysMayBeWarnedAboutInstead) {
    LogCapture log;
    Engine::FieldContext ctx;
    Box box;
    ASSERT_TRUE(ReadBox({{"label", "tin"}, {"colour", "red"}}, box, ctx, Engine::UnknownKeys::Warn)) << ctx.error;
    // With Warn the read succeeds and the stray key shows up only in the log, this time with the
    // record's name.
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"boxes.json, Boxes[3] (tin)", "\"colour\"", "ignored"})) << log.All();
}

TEST(RecordReader, ContentFilesAreNamedInTheirErrors) {
    TempDir dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load below.
    std::ofstream(dir.Path() / "good.json") << R"({"label": "x"})";
    std::ofstream(dir.Path() / "bad.json") << R"({"label": )";
    std::string source, error;
    // The name is given without its extension, and source returns the file name that was used. The
    // "absent.json" case below shows that an extension already there is not doubled.
    auto good = Engine::RecordReader::LoadContent(dir.Path(), "good", source, error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(source, "good.json");
    const std::pair<const char*, const char*> broken[] = {
        {"bad", "bad.json: not valid JSON"}, {"absent.json", "absent.json: cannot be read"}, {"../up", "leaves the content folder"}};
    for (auto [path, mention] : broken) {
        EXPECT_FALSE(Engine::RecordReader::LoadContent(dir.Path(), path, source, error)) << path;
        EXPECT_NE(error.find(mention), std::string::npos) << error;
    }
}
