/*
 * Checks that Preferences keeps typed values across restarts, skips needless writes and merges
 * rapid saves. Restarts are imitated by destroying a store and its writer and opening new ones on
 * the same path. The merging test uses a FakeDisk to hold the first write in place while later
 * saves pile up, which makes the number of writes predictable.
 */
#include "engine/storage/Preferences.h"

#include "engine/storage/StorageWriter.h"
#include "FakeDisk.h"
#include "StorageTestSupport.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

using Engine::Preferences;
using Engine::StorageWriter;
using PreferencesTest = StorageTest::Fixture;

TEST_F(PreferencesTest, TypedValuesSurviveARestart) {
    const auto path = File("prefs.dat");
    {
        // Declared before the preferences so that it is destroyed after them and can still receive
        // their last changes.
        StorageWriter writer;
        Preferences prefs(path, writer);
        prefs.SetInt("level", 7);
        prefs.SetInt("lowest", INT_MIN);
        prefs.SetFloat("volume", 0.35f);
        // JSON has no number for NaN or infinity, so these values need a form of their own to
        // survive the file.
        prefs.SetFloat("unset", std::numeric_limits<float>::quiet_NaN());
        prefs.SetFloat("far", -std::numeric_limits<float>::infinity());
        prefs.SetString("name", "Ann \"the\" stylist\n");
        prefs.SetString("swap", "text");
        // No Save: the store hands its changes over when destroyed, the writer flushes when destroyed.
    }
    {
        StorageWriter writer;
        Preferences prefs(path, writer);
        EXPECT_EQ(prefs.GetInt("lowest"), INT_MIN);
        // NaN is unequal to itself, so an equality check could not succeed.
        EXPECT_TRUE(std::isnan(prefs.GetFloat("unset")));
        EXPECT_EQ(prefs.GetFloat("far"), -std::numeric_limits<float>::infinity());
        prefs.SetInt("swap", 3);  // a key changes type when set with another type
        prefs.DeleteKey("far");
        ASSERT_TRUE(prefs.Flush());
    }
    StorageWriter writer;
    Preferences prefs(path, writer);
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults -1, -1.0 and "none" show where the type did not match.
    const Case cases[] = {
        {"level", 7, -1.0f, "none"},
        {"volume", -1, 0.35f, "none"},
        {"name", -1, -1.0f, "Ann \"the\" stylist\n"},
        {"swap", 3, -1.0f, "none"},
        {"far", -1, -1.0f, "none"},
        {"never set", -1, -1.0f, "none"},
    };
    // Each key is read as all three types. For example, level was set as an integer, so it gives 7
    // as an int but -1.0 and "none" otherwise.
    for (const Case& c : cases) {
        EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(prefs.GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(prefs.GetString(c.key, "none"), c.asString) << c.key;
    }
    EXPECT_TRUE(prefs.HasKey("swap"));
    EXPECT_FALSE(prefs.HasKey("far"));
    // Asking for a value with the wrong type is ordinary use here and must not log a warning.
    EXPECT_TRUE(LogLines(Engine::LogLevel::Warning).empty());
}

TEST_F(PreferencesTest, DeleteAllEmptiesTheFileAndSaveWithoutChangesWritesNothing) {
    const auto path = File("prefs.dat");
    StorageWriter writer;
    {
        Preferences prefs(path, writer);
        prefs.SetInt("a", 1);
        prefs.SetString("b", "x");
        ASSERT_TRUE(prefs.Flush());
        // Taken after the flush, so an increase could only come from the saves that follow.
        uint64_t submitted = writer.GetStats().submitted;
        prefs.Save();
        // Removing a key that does not exist must not mark the preferences as changed.
        prefs.DeleteKey("never set");
        prefs.Save();
        EXPECT_EQ(writer.GetStats().submitted, submitted);
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("a"));
        ASSERT_TRUE(prefs.Flush());
    }
    // Reads the file afresh, since the check on the old object only proves that its memory was
    // emptied.
    Preferences prefs(path, writer);
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
}

TEST_F(PreferencesTest, RapidSavesCoalesceAndTheFileEndsWithTheNewestValues) {
    const auto path = File("prefs.dat");
    // Writes through to the real disk so the file can be reloaded at the end. It is declared
    // before the writer because it must outlive it.
    StorageTest::FakeDisk disk(true);
    StorageWriter writer(disk.Make());
    Preferences prefs(path, writer);
    disk.SetStalled(true);
    prefs.SetInt("frame", 0);
    prefs.Save();
    disk.WaitForStarted(1);  // the first snapshot is being written while the rest arrive
    // These 119 saves arrive while the snapshot of frame 0 is stuck on the disk.
    for (int frame = 1; frame < 120; ++frame) {
        prefs.SetInt("frame", frame);
        prefs.SetFloat("seconds", static_cast<float>(frame) / 60.0f);
        prefs.Save();
    }
    disk.SetStalled(false);
    ASSERT_TRUE(prefs.Flush());
    // One write for frame 0 and one for the newest state, frame 119; the snapshots between them
    // were replaced while waiting.
    EXPECT_EQ(writer.GetStats().written, 2u);

    StorageWriter other;
    Preferences reloaded(path, other);
    EXPECT_EQ(reloaded.GetInt("frame"), 119);
    // Exact comparison works because the expected value comes from the same float division as the
    // stored one.
    EXPECT_EQ(reloaded.GetFloat("seconds"), 119.0f / 60.0f);
}

}  // namespace
