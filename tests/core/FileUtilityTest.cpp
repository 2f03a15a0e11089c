/*
 * Checks how FileUtility resolves a relative path against a target directory, and when its read,
 * write, move and delete calls refuse one. The fixture maps the configured directories into one
 * temporary folder, so a test can act through files and then look at the disk through root.
 * Refusals are expected as a false or empty result, with an optional error text that names what
 * was refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtility.h"
#include "tests/core/ServiceTestWorld.h"

namespace {

using Vestra::IO::FileLocations;
using Vestra::IO::FileUtility;
using Vestra::IO::TargetDirectory;

class FileUtilityTest : public testing::Test {
protected:
    // Cache lies inside the data directory, and only data is created here, so a write to Cache has
    // to make its own parent directories.
    FileUtilityTest()
        : files(FileLocations{.dataPath = root.Path() / "content",
                              .persistentDataPath = root.Path() / "data",
                              .cachePath = root.Path() / "data" / "Cache",
                              .streamingAssetsPath = root.Path() / "content" / "StreamingAssets"}) {
        std::filesystem::create_directories(root.Path() / "data");
    }
    // Must stay declared before files: members are built in declaration order, and the locations
    // are computed from root.Path().
    TempFolder root;
    FileUtility files;
};

TEST_F(FileUtilityTest, RelativePathsThatLeaveTheirDirectoryAreRefused) {
    // "a/../../outside.txt" goes down one level and up two, ending above the target. "a/.." ends
    // on the target directory itself and is refused as well. Backslashes are refused even though
    // POSIX allows them in a file name.
    for (const char* path : {"../outside.txt", "a/../../outside.txt", "..", "a/..", "/etc/passwd",
                             "..\\outside.txt", "a\\b.txt", ""}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(FileUtility::IsSafeRelativePath(path));
        EXPECT_FALSE(files.FullPath(path, TargetDirectory::PersistentDataPath, &error).has_value());
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(files.WriteText(path, TargetDirectory::PersistentDataPath, "x"));
        EXPECT_FALSE(files.ReadText(path, TargetDirectory::PersistentDataPath).has_value());
        // Delete reports true for a file that is merely absent, so false here shows that the path
        // itself was refused.
        EXPECT_FALSE(files.Delete(path, TargetDirectory::Cache));
        EXPECT_FALSE(files.Move("inside.txt", path, TargetDirectory::PersistentDataPath));
    }
    // root is the parent of data, so this is where "../outside.txt" would have landed from
    // PersistentDataPath.
    EXPECT_FALSE(root.Exists("outside.txt"));
    std::string error;
    files.WriteText("../outside.txt", TargetDirectory::Cache, "x", &error);
    EXPECT_NE(error.find("../outside.txt"), std::string::npos);
    EXPECT_NE(error.find("Cache"), std::string::npos);
}

TEST_F(FileUtilityTest, ALinkLeadingOutOfTheDirectoryIsRefused) {
    std::filesystem::create_directories(root.Path() / "elsewhere");
    // "link/secret.txt" contains no "..", so only following the link on disk shows that the write
    // would end up in elsewhere.
    std::filesystem::create_directory_symlink(root.Path() / "elsewhere", root.Path() / "data" / "link");
    std::string error;
    EXPECT_FALSE(files.WriteText("link/secret.txt", TargetDirectory::PersistentDataPath, "x", &error));
    EXPECT_NE(error.find("link"), std::string::npos);
    EXPECT_FALSE(root.Exists("elsewhere/secret.txt"));
}

TEST_F(FileUtilityTest, TextAndBytesRoundTripUnderEachTarget) {
    // Zero, 255, line feed and carriage return are the values that zero-terminated or text-mode
    // handling would cut short or alter.
    const std::vector<uint8_t> bytes{0, 1, 2, 255, 10, 13};
    ASSERT_TRUE(files.WriteText("Temp/a/b.txt", TargetDirectory::Cache, "hello"));
    ASSERT_TRUE(files.WriteBytes("blob.bin", TargetDirectory::PersistentDataPath, bytes));
    EXPECT_TRUE(root.Exists("data/Cache/Temp/a/b.txt"));
    EXPECT_EQ(files.ReadText("Temp/a/b.txt", TargetDirectory::Cache), "hello");
    EXPECT_EQ(files.ReadBytes("blob.bin", TargetDirectory::PersistentDataPath), bytes);
    EXPECT_TRUE(files.Exists("blob.bin", TargetDirectory::PersistentDataPath));
    EXPECT_FALSE(files.Exists("blob.bin", TargetDirectory::Cache));
    // Nothing was written at x/y.png: FullPath works out a location without needing the file to
    // exist.
    EXPECT_EQ(*files.FullPath("x/y.png", TargetDirectory::StreamingAssets),
              root.Path() / "content" / "StreamingAssets" / "x" / "y.png");

    std::string error;
    EXPECT_FALSE(files.ReadText("absent.txt", TargetDirectory::PersistentDataPath, &error).has_value());
    EXPECT_NE(error.find("absent.txt"), std::string::npos);
}

TEST_F(FileUtilityTest, MoveReplacesTheDestinationAndDeleteRemoves) {
    ASSERT_TRUE(files.WriteText("old/asset.png", TargetDirectory::PersistentDataPath, "new"));
    ASSERT_TRUE(files.WriteText("AssetBundles/skins/asset.png", TargetDirectory::PersistentDataPath, "stale"));
    ASSERT_TRUE(files.Move("old/asset.png", "AssetBundles/skins/asset.png", TargetDirectory::PersistentDataPath));
    EXPECT_FALSE(files.Exists("old/asset.png", TargetDirectory::PersistentDataPath));
    // Reading "new" rather than "stale" proves that the existing destination was replaced, not
    // kept.
    EXPECT_EQ(files.ReadText("AssetBundles/skins/asset.png", TargetDirectory::PersistentDataPath), "new");
    ASSERT_TRUE(files.Move("AssetBundles/skins/asset.png", TargetDirectory::PersistentDataPath, "moved.png",
                           TargetDirectory::Cache));
    EXPECT_TRUE(files.Exists("moved.png", TargetDirectory::Cache));

    EXPECT_TRUE(files.Delete("moved.png", TargetDirectory::Cache));
    EXPECT_FALSE(files.Exists("moved.png", TargetDirectory::Cache));
    EXPECT_TRUE(files.Delete("moved.png", TargetDirectory::Cache));  // already gone
    // A missing source makes Move fail, while Delete above counts a missing file as success.
    EXPECT_FALSE(files.Move("absent.png", "x.png", TargetDirectory::Cache));
}

TEST_F(FileUtilityTest, GlobalPathsAreTakenAsGiven) {
    // An absolute path is refused under PersistentDataPath, but with Global it is accepted and
    // comes back unchanged from FullPath.
    const std::string absolute = (root.Path() / "global.txt").string();
    ASSERT_TRUE(files.WriteText(absolute, TargetDirectory::Global, "g"));
    EXPECT_EQ(files.ReadText(absolute, TargetDirectory::Global), "g");
    EXPECT_EQ(*files.FullPath(absolute, TargetDirectory::Global), std::filesystem::path(absolute));
}

TEST_F(FileUtilityTest, ATargetWithoutADirectoryRefusesEveryPath) {
    // Built without any FileLocations, so the target has no directory; the write must fail and
    // name that target instead of falling back to some other place.
    FileUtility bare;
    std::string error;
    EXPECT_FALSE(bare.WriteText("a.txt", TargetDirectory::PersistentDataPath, "x", &error));
    EXPECT_NE(error.find("PersistentDataPath"), std::string::npos);
}

}  // namespace
