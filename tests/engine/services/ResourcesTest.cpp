/*
 * Reads text and pictures through Resources from a real folder tree that is built anew for each
 * test and removed afterwards. Names are looked up below the content folder's "resources"
 * directory, with or without an extension, and a name that leads outside it is refused. Pictures
 * are encoded here with stb, written out or passed as bytes, and compared after decoding. A failed
 * load gives an empty result and an error line that names the path or source.
 */
#include "engine/services/Resources.h"

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ServicesTestSupport.h"

namespace {

using Engine::LogLevel;
using Engine::Picture;
using Engine::Resources;
namespace fs = std::filesystem;

class ResourcesTest : public ServicesTest::Fixture {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place and creates the folder, so it needs a writable
        // string, which afterwards holds the real path.
        std::string pattern = (fs::path(::testing::TempDir()) / "salon-resources-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        m_Content = m_Dir / "content";
        fs::create_directories(m_Content / "resources" / "Android");
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code doesn't throw when the removal fails, so cleaning up
        // can't break a test.
        fs::remove_all(m_Dir, ignored);
    }
    void Write(const fs::path& file, std::string_view bytes) {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything reads it. Binary mode keeps picture bytes unchanged.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void WriteResource(const std::string& name, std::string_view bytes) {
        Write(m_Content / "resources" / name, bytes);
    }

    // The content folder lies inside m_Dir, which leaves room for files outside it that TearDown
    // still removes.
    fs::path m_Dir, m_Content;
};

// A picture encoded by stb: `format` is "png" or "jpg".
std::string Encode(const char* format, int width, int height, const std::vector<uint8_t>& rgba) {
    std::string out;
    // stb may hand over its output in several pieces, so each one is appended. The lambda captures
    // nothing because stb takes a plain function pointer; the string travels as the context.
    auto sink = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // Any format other than "png" becomes a JPEG. The last PNG argument is the row length in
    // bytes, the last JPEG one the quality.
    if (std::string_view(format) == "png")
        stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4);
    else
        stbi_write_jpg_to_func(sink, &out, width, height, 4, rgba.data(), 95);
    return out;
}

TEST_F(ResourcesTest, TextIsFoundByNameWithTheExtensionsTriedInOrder) {
    WriteResource("Android/AndroidConfiguration.xml", "<config/>");
    WriteResource("notes", "exact");
    WriteResource("notes.txt", "with extension");
    WriteResource("levels.json", "{}");
    WriteResource("both.txt", "txt wins");
    WriteResource("both.json", "json");
    // The exact name "folder" exists but is a directory, so the search has to go on to folder.txt.
    fs::create_directories(m_Content / "resources" / "folder");
    WriteResource("folder.txt", "a folder is not a file");
    Resources resources(m_Content);
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"Android/AndroidConfiguration", "<config/>"},
        {"Android/AndroidConfiguration.xml", "<config/>"},
        {"notes", "exact"},
        {"levels", "{}"},
        {"both", "txt wins"},
        {"folder", "a folder is not a file"},
    };
    for (const auto& c : cases) {
        auto text = resources.LoadText(c.path);
        ASSERT_TRUE(text) << c.path;
        EXPECT_EQ(*text, c.text) << c.path;
    }
    // Trying one extension after another must not log the misses along the way.
    EXPECT_EQ(LogCount(), 0u);
}

TEST_F(ResourcesTest, MissingTextIsLoggedNamingThePath) {
    Resources resources(m_Content);
    EXPECT_FALSE(resources.LoadText("Android/Missing"));
    EXPECT_TRUE(Logged(LogLevel::Error, {"'Android/Missing'", "not found", ".json"}));
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheResourcesFolderAreRefused) {
    // Both files really exist, so "../secret" would find text if it were followed; a plain "not
    // found" can't pass for a refusal.
    Write(m_Content / "secret.txt", "outside resources");
    Write(m_Dir / "secret.txt", "outside content");
    fs::create_symlink(m_Dir / "secret.txt", m_Content / "resources" / "link.txt");
    Resources resources(m_Content);
    for (const char* path :
         {"../secret", "Android/../../secret", "..", "/etc/hostname", "..\\secret", "C:/secret", ""}) {
        ClearLog();
        EXPECT_FALSE(resources.LoadText(path)) << path;
        EXPECT_TRUE(Logged(LogLevel::Error, {"'" + std::string(path) + "'", "refused"})) << path;
    }
    EXPECT_FALSE(resources.LoadText("link"));  // spelled safely, but the link leads out
    // Two dots inside a name are fine; only ".." as a whole path part climbs a folder.
    EXPECT_TRUE(Resources::IsSafePath("Android/a..b"));
}

TEST_F(ResourcesTest, ContentDirectoryComesFromTheRuntime) {
    WriteResource("hello.txt", "hi");
    Engine::Runtime withContent(Engine::RuntimeConfig{.contentDirectory = m_Content});
    EXPECT_EQ(Resources(withContent).LoadText("hello"), "hi");
}

TEST_F(ResourcesTest, PicturesDecodeToTheirSizeAndPixels) {
    const int width = 3, height = 2;
    std::vector<uint8_t> rgba(width * height * 4, 0);
    for (int i = 0; i < width * height; ++i) rgba[i * 4 + 3] = 255;
    const uint8_t marked[4] = {200, 30, 60, 128};
    // The byte offset is (1 * 3 + 2) * 4 = 20. The marked pixel sits in a corner of a picture that
    // isn't square, so swapped axes or flipped rows would show.
    std::copy(marked, marked + 4, rgba.begin() + (1 * width + 2) * 4);  // x 2, y 1
    WriteResource("Pictures/tiny.png", Encode("png", width, height, rgba));

    Resources resources(m_Content);
    auto picture = resources.LoadPicture("Pictures/tiny");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, width);
    EXPECT_EQ(picture->height, height);
    // Byte for byte: PNG loses nothing, and the alpha of 128 must not have been multiplied into
    // the colour.
    EXPECT_EQ(picture->pixels, rgba);
    EXPECT_EQ(picture->PixelAt(2, 1), (std::array<uint8_t, 4>{200, 30, 60, 128}));

    // A downloaded JPEG: lossy, so a flat colour comes back close.
    std::vector<uint8_t> flat(16 * 16 * 4);
    for (size_t i = 0; i < flat.size(); i += 4) flat[i] = 40, flat[i + 1] = 180, flat[i + 2] = 90, flat[i + 3] = 255;
    // The second argument names the source for log messages; the picture comes from the bytes.
    auto jpeg = Resources::DecodePicture(Encode("jpg", 16, 16, flat), "https://example.test/a.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 16);
    const auto pixel = jpeg->PixelAt(8, 8);
    EXPECT_NEAR(pixel[0], 40, 6);
    EXPECT_NEAR(pixel[1], 180, 6);
    EXPECT_NEAR(pixel[2], 90, 6);
    // JPEG stores no alpha, so decoding fills in fully opaque.
    EXPECT_EQ(pixel[3], 255);
}

TEST_F(ResourcesTest, DamagedPictureBytesAreLoggedNamingTheirSource) {
    // Starts with the real PNG signature, so the damage only shows when the rest is decoded.
    WriteResource("broken.png", "\x89PNG\r\n\x1a\n not really");
    Resources resources(m_Content);
    EXPECT_FALSE(resources.LoadPicture("broken"));
    EXPECT_TRUE(Logged(LogLevel::Error, {"broken.png"}));
    // Empty input has to fail with a logged error as well.
    EXPECT_FALSE(Resources::DecodePicture(std::string_view(), "download 7"));
    EXPECT_TRUE(Logged(LogLevel::Error, {"download 7"}));
}

}  // namespace
