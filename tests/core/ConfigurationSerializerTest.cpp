/*
 * Pins down the JSON form of a record whose fields are listed with VESTRA_PROPERTY_FIELDS, and how
 * partial or broken text is read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/JsonSerializer.h"
#include "core/PropertyReader.h"

namespace {

using Vestra::JsonSerializer;

struct AssetMetadata {
    uint32_t fileVersion = 1;
    std::string mimeType;
    std::string fileExtension;
    VESTRA_PROPERTY_FIELDS(AssetMetadata, fileVersion, mimeType, fileExtension)
};

TEST(ConfigurationSerializerTest, ARecordReadsBackAsItWasWritten) {
    AssetMetadata meta{.fileVersion = 3, .mimeType = "video/mp4", .fileExtension = ".mp4"};
    std::string text = JsonSerializer::Serialize(meta);
    // Keys come out in alphabetical order, not in declaration order, so fileExtension stands
    // before fileVersion.
    EXPECT_EQ(text, R"({"fileExtension":".mp4","fileVersion":3,"mimeType":"video/mp4"})");
    auto back = JsonSerializer::Deserialize<AssetMetadata>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->fileVersion, 3u);
    EXPECT_EQ(back->mimeType, "video/mp4");
    EXPECT_EQ(back->fileExtension, ".mp4");
}

TEST(ConfigurationSerializerTest, AbsentFieldsKeepDefaultsAndBadTextIsNone) {
    auto partial = JsonSerializer::Deserialize<AssetMetadata>(R"({"mimeType": "image/png"})");
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(partial->fileVersion, 1u);
    EXPECT_EQ(partial->mimeType, "image/png");

    std::string error;
    // The text ends where a value should follow, so parsing fails and the caller's error string is
    // filled.
    EXPECT_FALSE(JsonSerializer::Deserialize<AssetMetadata>("{\"fileVersion\": ", &error).has_value());
    EXPECT_FALSE(error.empty());
    // Well-formed JSON of the wrong kind gives no value either, and the error pointer may be
    // omitted.
    EXPECT_FALSE(JsonSerializer::Deserialize<int>("\"text\"").has_value());
}

}  // namespace
