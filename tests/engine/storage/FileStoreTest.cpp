/*
 * Exercises the keyed store against real files in the fixture's folder. Save and DeleteKey change
 * only the store's cached copy; StoreCachedFile or Flush passes it to the StorageWriter, which
 * writes the file. A second FileStore on the same path therefore shows what is on disk, while the
 * first shows what is in memory. The writer is declared before the stores that refer to it, so it
 * is destroyed after them.
 */
#include "engine/storage/FileStore.h"

#include "engine/storage/StorageWriter.h"
#include "StorageTestSupport.h"

namespace {

using Engine::FileStore;
using Engine::LogLevel;
using Engine::StorageWriter;
using FileStoreTest = StorageTest::Fixture;
namespace fs = std::filesystem;

struct StylistRecord {
    std::string name;
    int level = 0;
    float speed = 0;
    std::vector<std::string> skills;
    bool operator==(const StylistRecord&) const = default;
};
// Generates the to_json and from_json that Save and Load find by argument-dependent lookup, so it
// must stay in the record's own namespace. This variant throws when a listed field is absent from
// the JSON; a new field has to be added here as well as to the struct.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(StylistRecord, name, level, speed, skills)

TEST_F(FileStoreTest, RecordsRoundTripThroughARestart) {
    const auto path = File("gameData.es3");
    const StylistRecord ann{"Ann", 4, 1.25f, {"cut", "dye"}};
    {
        StorageWriter writer;
        FileStore store(path, writer);
        store.Save("stylist", ann);
        // Twelve billion does not fit in 32 bits, so a narrowing anywhere on the way to disk and
        // back would change it.
        store.Save("coins", int64_t{12'000'000'000});
        store.Save("unlocked", std::vector<int>{1, 2, 5});
        // No Flush follows: the commit has to reach the file by the time the scope ends, where the
        // store is destroyed first and the writer after it.
        store.StoreCachedFile();
    }
    StorageWriter writer;
    FileStore store(path, writer);
    EXPECT_EQ(store.Load("stylist", StylistRecord{}), ann);
    EXPECT_EQ(store.Load<int64_t>("coins", 0), 12'000'000'000);
    EXPECT_EQ(store.Load("unlocked", std::vector<int>{}), (std::vector<int>{1, 2, 5}));
    // Keys come back sorted, not in the order they were saved.
    EXPECT_EQ(store.GetKeys(), (std::vector<std::string>{"coins", "stylist", "unlocked"}));
}

TEST_F(FileStoreTest, ChangesStayInMemoryUntilACommit) {
    const auto path = File("gameData.es3");
    StorageWriter writer;
    FileStore store(path, writer);
    store.Save("coins", 5);
    // Flushing the writer alone writes nothing here, because Save has not handed it anything yet.
    writer.Flush();
    EXPECT_FALSE(store.FileExists());
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(store.FileExists());

    store.Save("coins", 6);
    store.Save("gems", 1);
    FileStore other(path, writer);
    EXPECT_EQ(other.Load("coins", 0), 5);
    EXPECT_FALSE(other.KeyExists("gems"));
    store.LoadFileToCache();  // drops what was not committed
    EXPECT_EQ(store.Load("coins", 0), 5);
    EXPECT_FALSE(store.KeyExists("gems"));
}

TEST_F(FileStoreTest, ValueOfTheWrongShapeGivesTheDefaultAndAWarning) {
    const auto path = File("gameData.es3");
    StorageWriter writer;
    FileStore store(path, writer);
    store.Save("coins", "many");
    store.Save("stylist", 3);
    const StylistRecord fallback{"nobody", 0, 0, {}};
    EXPECT_EQ(store.Load("absent", 9), 9);
    EXPECT_TRUE(LogLines(LogLevel::Warning).empty());  // a missing key is normal, not a warning
    EXPECT_EQ(store.Load("coins", 7), 7);
    EXPECT_TRUE(Logged(LogLevel::Warning, {path.string(), "\"coins\""}));
    EXPECT_EQ(store.Load("stylist", fallback), fallback);
    EXPECT_TRUE(Logged(LogLevel::Warning, {path.string(), "\"stylist\""}));
    // The failed read as an int left the stored text in place, so it still loads as a string.
    EXPECT_EQ(store.Load("coins", "none"), "many");
}

TEST_F(FileStoreTest, KeysCanBeDeletedAndCleared) {
    const auto path = File("gameData.es3");
    StorageWriter writer;
    FileStore store(path, writer);
    for (const char* key : {"a", "b", "c"}) store.Save(key, key);
    store.DeleteKey("b");
    store.DeleteKey("never there");
    EXPECT_FALSE(store.KeyExists("b"));
    EXPECT_EQ(store.GetKeys(), (std::vector<std::string>{"a", "c"}));
    ASSERT_TRUE(store.Flush());
    store.Clear();
    EXPECT_TRUE(store.GetKeys().empty());
    // Committing a cleared store leaves an empty file rather than removing it, unlike DeleteFile.
    ASSERT_TRUE(store.Flush());
    FileStore reloaded(path, writer);
    EXPECT_TRUE(reloaded.FileExists());
    EXPECT_TRUE(reloaded.GetKeys().empty());
}

TEST_F(FileStoreTest, DeleteFileRemovesFileAndBackupAndAQueuedCommit) {
    const auto path = File("gameData.es3");
    StorageWriter writer;
    FileStore store(path, writer);
    store.Save("coins", 1);
    ASSERT_TRUE(store.Flush());
    // A second commit gives the store an earlier version of the file to keep as the backup.
    store.Save("coins", 2);
    ASSERT_TRUE(store.Flush());
    ASSERT_TRUE(fs::exists(path.string() + ".bak"));
    store.Save("coins", 3);
    // This commit of 3 may still be waiting when the file is deleted. If it were written
    // afterwards the file would come back, which the writer flush below would bring to light.
    store.StoreCachedFile();
    ASSERT_TRUE(store.DeleteFile());
    EXPECT_FALSE(store.FileExists());
    EXPECT_FALSE(fs::exists(path.string() + ".bak"));
    EXPECT_FALSE(store.KeyExists("coins"));
    ASSERT_TRUE(writer.Flush());
    EXPECT_FALSE(store.FileExists());
}

TEST_F(FileStoreTest, ValueTooDeepToSaveIsAnErrorAndThePreviousFileStays) {
    const auto path = File("gameData.es3");
    StorageWriter writer;
    FileStore store(path, writer);
    store.Save("coins", 5);
    ASSERT_TRUE(store.Flush());
    // Writing this recursively would overflow the writer thread's stack.
    nlohmann::json deep = 1;
    // Builds the nesting from the inside out with a loop. Each level is moved, since copying would
    // walk the whole value recursively every time.
    for (int i = 0; i < 200000; ++i) {
        nlohmann::json wrapper = nlohmann::json::array();
        wrapper.push_back(std::move(deep));
        deep = std::move(wrapper);
    }
    store.SaveJson("deep", std::move(deep));
    store.Save("coins", 6);
    // One value that cannot be written fails the whole commit: coins stays 5 on disk although its
    // new value 6 is fine.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(Logged(LogLevel::Error, {path.string(), "key \"deep\"", "nested deeper than", "previous contents"}));
    EXPECT_EQ(FileStore(path, writer).Load("coins", 0), 5);

    // The writer goes on: once the value is gone the next commit is written.
    store.DeleteKey("deep");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(FileStore(path, writer).Load("coins", 0), 6);
}

}  // namespace
