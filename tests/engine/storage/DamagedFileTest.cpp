/*
 * Puts two kinds of store through damaged, missing and half-written files and checks what a later
 * session reads. Tables of store kinds and damages are crossed, so a new row in either is tested
 * against all rows of the other. A case commits numbered generations, spoils the files on disk,
 * then reads: the number returned tells whether the main file, its backup or the default was used.
 * Checks of the log and of the files left behind complete each case.
 */
#include "engine/storage/FileStore.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/StorageDocument.h"
#include "engine/storage/StorageWriter.h"
#include "StorageTestSupport.h"

#include <algorithm>
#include <functional>

namespace {

using Engine::LogLevel;
using Engine::StorageWriter;
using nlohmann::json;
namespace fs = std::filesystem;

// Each store kind as one session that commits a generation, and one that reads it back (-1: empty).
struct StoreKind {
    const char* name;
    // Returns whether the generation was committed. Each call builds its own writer and store, so
    // a read can only see what reached the disk.
    std::function<bool(const fs::path&, int)> write;
    std::function<int(const fs::path&)> read;
};

const StoreKind kKinds[] = {
    {"preferences",
     [](const fs::path& path, int gen) {
         // Declared before the store that uses it, so it is destroyed after the store.
         StorageWriter writer;
         Engine::Preferences prefs(path, writer);
         prefs.SetInt("gen", gen);
         prefs.SetString("note", "generation " + std::to_string(gen));
         return prefs.Flush();
     },
     [](const fs::path& path) {
         StorageWriter writer;
         return Engine::Preferences(path, writer).GetInt("gen", -1);
     }},
    {"file store",
     [](const fs::path& path, int gen) {
         StorageWriter writer;
         Engine::FileStore store(path, writer);
         store.Save("gen", gen);
         store.Save("note", "generation " + std::to_string(gen));
         return store.Flush();
     },
     [](const fs::path& path) {
         StorageWriter writer;
         return Engine::FileStore(path, writer).Load("gen", -1);
     }},
};

struct Damage {
    const char* name;
    // Takes the bytes of a good file and returns the bytes to put in its place; reason is text
    // that the warning must contain.
    std::function<std::string(const std::string& good)> apply;
    const char* reason;
};

const Damage kDamages[] = {
    {"truncated", [](const std::string& good) { return good.substr(0, good.size() - 5); }, "length mismatch"},
    {"garbage", [](const std::string&) { return std::string(300, '\x5a'); }, "header"},
    {"byte flipped",
     [](const std::string& good) {
         // The size stays the same, so the length check passes and only the checksum can notice
         // the change.
         std::string bad = good;
         bad[bad.size() - 3] ^= 0x20;
         return bad;
     },
     "checksum"},
    {"top level array", [](const std::string&) { return Engine::StorageDocument::Encode(json::array({1, 2})); },
     "not an object"},
    {"number out of range", [](const std::string&) { return Engine::StorageDocument::Wrap(R"({"gen":1e999})"); },
     "number overflow parsing '1e999' at field \"gen\""},
    {"nested too deep",
     [](const std::string&) {
         // Wrapped as a well-formed file, so the header, length and checksum hold and the fault is
         // found only while parsing the 100,000 nested arrays.
         return Engine::StorageDocument::Wrap("{\"gen\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
     },
     "nested deeper than"},
};

class DamagedFileTest : public StorageTest::Fixture {
protected:
    // After a restore from the backup the main file is whole again: it reads back without a
    // warning and takes the next generation.
    void ExpectSoundAgain(const StoreKind& kind, const fs::path& path) {
        // The restore has just logged its own warning, which would fail the check for a quiet
        // read.
        ClearLog();
        EXPECT_EQ(kind.read(path), 1);
        EXPECT_TRUE(LogLines(LogLevel::Warning).empty());
        ASSERT_TRUE(kind.write(path, 3));
        EXPECT_EQ(kind.read(path), 3);
    }
};

// Runs the case in its own folder so that every file it leaves can be checked.
fs::path CaseFolder(const fs::path& root, const StoreKind& kind, const Damage& damage) {
    // The folder is named after both rows, for example \"preferences truncated\", so no case sees
    // another's backup or .corrupt file. The returned data file does not exist yet.
    fs::path folder = root / (std::string(kind.name) + " " + damage.name);
    fs::create_directories(folder);
    return folder / "data";
}

TEST_F(DamagedFileTest, DamagedFileIsMovedAsideAndItsBackupUsed) {
    for (const StoreKind& kind : kKinds) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(kind.name) + ", " + damage.name);
            const fs::path path = CaseFolder(m_Dir, kind, damage);
            ASSERT_TRUE(kind.write(path, 1));
            ASSERT_TRUE(kind.write(path, 2));  // generation 1 is now the backup
            // The damage is applied to generation 2, the current file; generation 1 stays intact
            // in the backup.
            const std::string damaged = damage.apply(ReadRaw(path));
            WriteRaw(path, damaged);
            ClearLog();

            // Generation 2 is lost and the one before it comes back, rather than the default of
            // -1.
            EXPECT_EQ(kind.read(path), 1);
            // The file set aside holds the damaged bytes unchanged.
            EXPECT_EQ(ReadRaw(path.string() + ".corrupt"), damaged);
            EXPECT_TRUE(Logged(LogLevel::Warning, {path.string(), damage.reason}));
            ExpectSoundAgain(kind, path);
        }
    }
}

TEST_F(DamagedFileTest, DamagedFileWithoutAUsableBackupGivesDefaults) {
    for (const StoreKind& kind : kKinds) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(kind.name) + ", " + damage.name);
            const fs::path path = CaseFolder(m_Dir, kind, damage);
            const fs::path backup = path.string() + ".bak";
            // A single commit leaves no backup to fall back on, so the read must give the default.
            ASSERT_TRUE(kind.write(path, 1));
            WriteRaw(path, damage.apply(ReadRaw(path)));
            ClearLog();
            EXPECT_EQ(kind.read(path), -1);
            EXPECT_TRUE(fs::exists(path.string() + ".corrupt"));
            // Falling back to defaults does not write a new main file.
            EXPECT_FALSE(fs::exists(path));
            EXPECT_TRUE(Logged(LogLevel::Warning, {path.string(), damage.reason}));
            EXPECT_TRUE(Logged(LogLevel::Warning, {path.string(), "defaults"}));

            // A damaged backup is set aside the same way.
            ASSERT_TRUE(kind.write(path, 2));
            // The main file was gone when generation 2 was written, so it is this second commit
            // that makes a backup, holding generation 2.
            ASSERT_TRUE(kind.write(path, 3));
            // Spoiling the main file as well forces the read on to the backup, where the damage
            // under test is.
            WriteRaw(path, "x");
            WriteRaw(backup, damage.apply(ReadRaw(backup)));
            ClearLog();
            EXPECT_EQ(kind.read(path), -1);
            EXPECT_TRUE(fs::exists(backup.string() + ".corrupt"));
            EXPECT_FALSE(fs::exists(backup));
            EXPECT_TRUE(Logged(LogLevel::Warning, {backup.string(), damage.reason}));
        }
    }
}

TEST_F(DamagedFileTest, MissingOrUnreadableFileIsRestoredFromItsBackup) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> apply;
    } kLosses[] = {
        {"missing", [](const fs::path& path) { fs::remove(path); }},
        // A folder in the file's place can be opened but not read, even by root.
        {"unreadable",
         [](const fs::path& path) {
             fs::remove(path);
             // The inner folder keeps the outer one from being empty, so a plain remove cannot
             // clear it out of the way.
             fs::create_directories(path / "inside");
         }},
    };
    for (const StoreKind& kind : kKinds) {
        for (const auto& loss : kLosses) {
            SCOPED_TRACE(std::string(kind.name) + ", " + loss.name);
            const fs::path folder = m_Dir / (std::string(kind.name) + " " + loss.name);
            fs::create_directories(folder);
            const fs::path path = folder / "data";
            ASSERT_TRUE(kind.write(path, 1));
            ASSERT_TRUE(kind.write(path, 2));
            loss.apply(path);
            ClearLog();

            EXPECT_EQ(kind.read(path), 1);
            // The row's name is also a word that the warning must contain, so renaming a row
            // changes what is expected of the log.
            EXPECT_TRUE(Logged(LogLevel::Warning, {path.string(), loss.name, "restored from its backup"}));
            // A folder in the file's place cannot be replaced by a file, so only a lost file is rewritten.
            if (fs::is_regular_file(path)) ExpectSoundAgain(kind, path);
        }
    }
}

TEST_F(DamagedFileTest, LoadingRemovesTheTemporariesOfAKilledWrite) {
    for (const StoreKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const fs::path folder = m_Dir / kind.name;
        fs::create_directories(folder);
        const fs::path path = folder / "data";
        ASSERT_TRUE(kind.write(path, 1));
        // One name for each file that a write or a rescue may be replacing: the main file, the
        // backup and the .corrupt copy of either.
        for (const char* suffix : {".tmp", ".bak.tmp", ".corrupt.tmp", ".bak.corrupt.tmp"})
            WriteRaw(path.string() + suffix, "half a write");
        EXPECT_EQ(kind.read(path), 1);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted before comparing.
        std::sort(left.begin(), left.end());
        // Only one generation was committed, so there is no backup either and the data file must
        // stand alone.
        EXPECT_EQ(left, std::vector<std::string>{"data"});
    }
}

TEST_F(DamagedFileTest, PreferenceWithoutATypeIsDamage) {
    const fs::path path = File("prefs.dat");
    // The document itself is well formed, with a valid header and checksum, but its value is a
    // bare 4 where preferences expect an entry that states its type.
    WriteRaw(path, Engine::StorageDocument::Encode({{"gen", 4}}));
    // Index 0 has to remain the preferences row of the table. With no backup present, the refused
    // file gives the default.
    EXPECT_EQ(kKinds[0].read(path), -1);
    EXPECT_TRUE(Logged(LogLevel::Warning, {path.string(), "\"gen\" is not a typed preference"}));
}

}  // namespace
