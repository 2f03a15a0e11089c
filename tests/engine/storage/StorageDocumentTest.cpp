/*
 * Covers the two lower layers of storage: the document format with its header and checksum, and
 * the file replacement that keeps a backup. The document tests work purely on strings and build
 * their own envelopes, so a correct header can be put around a bad body. The file tests use the
 * fixture's folder and look at the neighbouring backup and temporary files as well as the main
 * one.
 */
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StorageDocument.h"
#include "StorageTestSupport.h"

#include <fmt/format.h>

namespace {

using Engine::StorageDocument;
using nlohmann::json;

// Builds the expected format independently of Encode: a header line with version, body length in
// bytes and checksum as 8 hex digits, then the body.
std::string Envelope(std::string_view body, int version = 1) {
    return fmt::format("SALONSTORE {} {} {:08x}\n{}", version, body.size(), StorageDocument::Crc32(body), body);
}

TEST(StorageDocument, EncodesHeaderLineThenBodyAndDecodesIt) {
    EXPECT_EQ(StorageDocument::Crc32("123456789"), 0xCBF43926u);  // the standard CRC-32 check value
    json body = {{"coins", 12}, {"name", "Ann"}, {"list", {1, 2, 3}}};
    std::string bytes = StorageDocument::Encode(body);
    // Compares whole strings, which pins the exact layout on disk and not just the ability to read
    // it back.
    EXPECT_EQ(bytes, Envelope(body.dump()));
    std::string reason;
    auto decoded = StorageDocument::Decode(bytes, reason);
    ASSERT_TRUE(decoded) << reason;
    EXPECT_EQ(*decoded, body);
}

TEST(StorageDocument, InvalidUtf8IsReplacedRatherThanThrown) {
    // The byte 0xff cannot occur in UTF-8, and the JSON library's default dump throws on it.
    std::string bytes = StorageDocument::Encode({{"name", std::string("A\xff")}});
    std::string reason;
    EXPECT_TRUE(StorageDocument::Decode(bytes, reason)) << reason;
}

TEST(StorageDocument, RejectsEveryKindOfDamageWithAReason) {
    const std::string good = StorageDocument::Encode({{"coins", 12}, {"name", "Ann"}});
    std::string flipped = good;
    // Turns "Ann" into "Aon". The text is still valid JSON of the same length, so only the
    // checksum can reveal the change.
    flipped[flipped.size() - 4] ^= 0x01;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Cases that use Envelope have a matching length and checksum, so they reach the version, JSON
    // and object checks. The others fail earlier.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"garbage", "\x13\x37 not a store at all", "header"},
        {"plain json", "{\"coins\": 12}\n", "header"},
        {"truncated", good.substr(0, good.size() - 3), "length"},
        {"header only", good.substr(0, good.find('\n') + 1), "length"},
        {"appended", good + "}", "length"},
        {"byte flipped", flipped, "checksum"},
        {"newer version", Envelope("{}", 2), "version"},
        {"malformed header", "SALONSTORE 1 x y\n{}", "header"},
        {"not json", Envelope("{coins"), "JSON"},
        {"top level array", Envelope("[1,2]"), "not an object"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(StorageDocument::Decode(c.bytes, reason)) << c.name;
        // Matches only a part of the reason, leaving its exact wording free.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
}

using AtomicFileTest = StorageTest::Fixture;

TEST_F(AtomicFileTest, ReplaceKeepsThePreviousContentsAsBackup) {
    Engine::AtomicFile file(File("data"));
    EXPECT_EQ(file.Read().status, Engine::ReadStatus::Missing);
    std::string error;
    ASSERT_TRUE(file.Write("one", true, error)) << error;
    // The first write had nothing to preserve.
    EXPECT_FALSE(std::filesystem::exists(file.BackupPath()));
    ASSERT_TRUE(file.Write("two", true, error)) << error;
    ASSERT_TRUE(file.Write("three", true, error)) << error;
    EXPECT_EQ(file.Read().bytes, "three");
    // Only one earlier state is kept: after three writes the backup holds "two", and "one" is
    // gone.
    EXPECT_EQ(ReadRaw(file.BackupPath()), "two");
    // Temporary names must be gone after success, both for the main file and for the backup.
    EXPECT_FALSE(std::filesystem::exists(file.WithSuffix(".tmp")));
    EXPECT_FALSE(std::filesystem::exists(file.WithSuffix(".bak.tmp")));

    ASSERT_TRUE(file.Remove(error)) << error;
    EXPECT_FALSE(file.Exists());
    // A backup left behind could bring removed data back at the next load.
    EXPECT_FALSE(std::filesystem::exists(file.BackupPath()));
}

TEST_F(AtomicFileTest, FailureNamesTheFileAndLeavesTheOldContents) {
    // The parent folder does not exist, and a write is expected to report that instead of creating
    // it.
    Engine::AtomicFile missingFolder(File("no-such-folder") / "data");
    std::string error;
    EXPECT_FALSE(missingFolder.Write("x", true, error));
    EXPECT_NE(error.find("no-such-folder/data"), std::string::npos) << error;

    // A folder squatting on the temporary name makes the write fail after the backup step.
    Engine::AtomicFile file(File("data"));
    ASSERT_TRUE(file.Write("old", true, error)) << error;
    std::filesystem::create_directory(file.WithSuffix(".tmp"));
    EXPECT_FALSE(file.Write("new", true, error));
    // The main file must stay readable even though the failure came partway through the
    // replacement.
    EXPECT_EQ(file.Read().bytes, "old");
}

}  // namespace
