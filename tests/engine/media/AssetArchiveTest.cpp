/*
 * Checks which entries of a tar AssetArchive keeps, how it fails on damaged bytes, and how
 * AssetArchiveRegistry manages archives by name. MakeTar builds the input in memory, so entry
 * names can be written that an ordinary packing tool would tidy up. Refused entries do not fail
 * the load and show up only in the log, so the fixture records log messages and the tests search
 * them with Logged.
 */
#include "engine/media/AssetArchive.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/media/AssetArchiveRegistry.h"

namespace {

using Engine::AssetArchive;
using Engine::AssetArchiveRegistry;
namespace fs = std::filesystem;

enum class Kind { File, Directory, Symlink, Hardlink };
// The content is written only for files and links; a directory's is ignored.
struct TarEntry {
    std::string name;
    std::string content;  // the link target for links
    Kind kind = Kind::File;
};

// A tar in memory, written by libarchive with exactly the names given.
std::vector<uint8_t> MakeTar(const std::vector<TarEntry>& entries) {
    // libarchive writes into this fixed 1 MiB buffer and does not grow it, so the entries with
    // their headers and padding have to fit.
    std::vector<uint8_t> out(1 << 20);
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_open_memory(a, out.data(), out.size(), &used);
    for (const auto& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        archive_entry_set_perm(entry, 0644);
        switch (e.kind) {
            case Kind::File:
                archive_entry_set_filetype(entry, AE_IFREG);
                // The size belongs in the header, so it has to be set before archive_write_header;
                // libarchive accepts no more data than was declared.
                archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
                break;
            case Kind::Directory: archive_entry_set_filetype(entry, AE_IFDIR); break;
            case Kind::Symlink:
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_symlink(entry, e.content.c_str());
                break;
            case Kind::Hardlink:
                // A hard link has the file type of a regular file and differs only in its link
                // target, so a reader that looks at the type alone would take it for an empty
                // file.
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_hardlink(entry, e.content.c_str());
                break;
        }
        archive_write_header(a, entry);
        // Links and directories consist of a header only.
        if (e.kind == Kind::File) archive_write_data(a, e.content.data(), e.content.size());
        archive_entry_free(entry);
    }
    // Closing writes the end-of-archive marker and the last block, so the value of used is final
    // only after this and the buffer may be trimmed only then.
    archive_write_close(a);
    archive_write_free(a);
    out.resize(used);
    return out;
}

class AssetArchiveTest : public ::testing::Test {
protected:
    AssetArchiveTest() {
        // The sink captures this fixture, so the destructor has to remove it before m_Log and
        // m_Mutex are gone.
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(m_Mutex);
            m_Log.push_back({level, std::string(text)});
        });
    }
    ~AssetArchiveTest() override { Engine::Log::SetSink({}); }
    // Both fragments have to occur in the same message at the given level. An empty fragment
    // matches every text, which lets a caller search for one fragment only.
    bool Logged(Engine::LogLevel level, const std::string& a, const std::string& b) {
        std::lock_guard lock(m_Mutex);
        for (const auto& [l, text] : m_Log)
            if (l == level && text.find(a) != std::string::npos && text.find(b) != std::string::npos) return true;
        return false;
    }

    std::mutex m_Mutex;
    std::vector<std::pair<Engine::LogLevel, std::string>> m_Log;
};

std::string Text(std::optional<std::span<const uint8_t>> bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

TEST_F(AssetArchiveTest, KeepsFilesAndRefusesEntriesThatLeaveTheArchive) {
    // "ui/../../up.txt" goes down one level and up two, so it ends outside the archive. The hard
    // link is refused although its target is a kept file, while "dots..fine.txt" stays because its
    // dots are part of a longer name.
    const auto tar = MakeTar({
        {"ui/", "", Kind::Directory},
        {"ui/coin.txt", "coin"},
        {"./top.txt", "top"},
        {"empty.bin", ""},
        {"../escape.txt", "x"},
        {"ui/../../up.txt", "x"},
        {"/etc/absolute.txt", "x"},
        {"ui/link", "../../etc/passwd", Kind::Symlink},
        {"ui/hard", "ui/coin.txt", Kind::Hardlink},
        {"dots..fine.txt", "ok"},
    });
    const auto archive = AssetArchive::FromBytes("Creatives", tar);
    ASSERT_NE(archive, nullptr);
    // The names come back sorted rather than in tar order, without the leading "./" and without
    // the directory.
    EXPECT_EQ(archive->EntryNames(), (std::vector<std::string>{"dots..fine.txt", "empty.bin", "top.txt", "ui/coin.txt"}));
    EXPECT_EQ(Text(archive->Entry("ui/coin.txt")), "coin");
    // A lookup accepts the same "./" spelling that was stripped when the entry was stored.
    EXPECT_EQ(Text(archive->Entry("./top.txt")), "top");
    EXPECT_EQ(Text(archive->Entry("empty.bin")), "");
    EXPECT_FALSE(archive->Contains("ui"));
    for (const char* refused : {"../escape.txt", "ui/../../up.txt", "/etc/absolute.txt", "ui/link", "ui/hard"}) {
        EXPECT_FALSE(archive->Contains(refused)) << refused;
        // The quotes around each name make sure the message names exactly this entry and not a
        // longer path containing it.
        EXPECT_TRUE(Logged(Engine::LogLevel::Warning, "'Creatives'", std::string("'") + refused + "'")) << refused;
    }
}

TEST_F(AssetArchiveTest, EntryNamesCheckedBySpelling) {
    // A ".." between separators is refused even where the path would not leave the archive, as in
    // "a/..". Backslashes count as separators, a drive prefix counts as absolute, and "" and "./"
    // leave no name to store.
    struct Case {
        const char* name;
        const char* kept;  // null when refused
    } cases[] = {
        {"a/b.png", "a/b.png"}, {"./a.png", "a.png"},   {"a..b", "a..b"},     {"..a", "..a"},
        {"..", nullptr},        {"a/..", nullptr},      {"a\\..\\b", nullptr}, {"/a", nullptr},
        {"\\a", nullptr},       {"C:/a", nullptr},      {"", nullptr},        {"./", nullptr},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto kept = AssetArchive::SafeEntryPath(c.name, why);
        if (c.kept) {
            EXPECT_EQ(kept, std::optional<std::string>(c.kept)) << c.name;
        } else {
            EXPECT_FALSE(kept) << c.name;
            // A refusal has to come with a reason, which the caller can put in its warning.
            EXPECT_FALSE(why.empty()) << c.name;
        }
    }
}

TEST_F(AssetArchiveTest, BadBytesFailWithTheArchiveName) {
    auto tar = MakeTar({{"a.txt", std::string(5000, 'a')}});
    // A tar header takes 512 bytes, so cutting at 1600 leaves at most 1088 of the 5000 content
    // bytes: the header is readable but the data ends early.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> bad = {
        {"Empty", {}},
        {"Garbage", std::vector<uint8_t>(700, 0x5A)},
        {"Truncated", std::vector<uint8_t>(tar.begin(), tar.begin() + 1600)},
    };
    for (const auto& [name, bytes] : bad) {
        EXPECT_EQ(AssetArchive::FromBytes(name, bytes), nullptr) << name;
        EXPECT_TRUE(Logged(Engine::LogLevel::Error, "asset archive '" + name + "'", "")) << name;
    }
}

TEST_F(AssetArchiveTest, RegistryLoadsANameOnceAndAnswersEntries) {
    std::string pattern = (fs::path(::testing::TempDir()) / "salon-archive-XXXXXX").string();
    // mkdtemp replaces the X characters inside the string itself, so the pattern must be writable
    // and is the directory's real name only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const auto tar = MakeTar({{"logo.txt", "logo"}});
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // Load reads it.
    std::ofstream(dir / "bundle.tar", std::ios::binary).write(reinterpret_cast<const char*>(tar.data()), static_cast<std::streamsize>(tar.size()));

    AssetArchiveRegistry registry;
    const auto first = registry.Load("Bundle", dir / "bundle.tar");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(registry.Find("Bundle"), first);
    EXPECT_EQ(Text(registry.Entry("Bundle", "logo.txt")), "logo");
    // An unknown archive name gives the same empty answer as a missing entry would, not an error.
    EXPECT_EQ(registry.Entry("Other", "logo.txt"), std::nullopt);

    EXPECT_EQ(registry.Load("Bundle", tar), nullptr);  // a second copy of a loaded name
    EXPECT_TRUE(Logged(Engine::LogLevel::Warning, "'Bundle'", "loaded already"));
    EXPECT_EQ(registry.Load("Missing", dir / "none.tar"), nullptr);
    EXPECT_TRUE(Logged(Engine::LogLevel::Error, "'Missing'", (dir / "none.tar").string()));
    // Neither the refused second copy nor the failed load leaves a name behind.
    EXPECT_EQ(registry.LoadedNames(), std::vector<std::string>{"Bundle"});

    EXPECT_TRUE(registry.Unload("Bundle"));
    EXPECT_FALSE(registry.IsLoaded("Bundle"));
    EXPECT_EQ(Text(first->Entry("logo.txt")), "logo");  // a holder keeps its copy
    // Unloading frees the name, so the bytes that were refused above are accepted now.
    EXPECT_NE(registry.Load("Bundle", tar), nullptr);
    fs::remove_all(dir);
}

}  // namespace
