/*
 * Runs the built salon program as a child process and checks its exit status and printed text. The
 * tests hand a command line to RunSalon, which returns both in a Result, and take their data
 * folder from TempDir so that a save left by an earlier run cannot affect them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

namespace {

struct Result {
    int status;
    std::string output;
};

Result RunSalon(const std::string& args) {
    std::string cmd = std::string(SALON_TEST_BINARY_DIR) + "/app/salon " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe.get())) out.append(buf.data(), n);
    // release() gives up ownership first, so the deleter does not close the stream a second time.
    // The explicit pclose is needed because its return value carries the exit status.
    int status = pclose(pipe.release());
    return {WEXITSTATUS(status), out};
}

// Clears the folder without creating it, so the is_directory check after a run shows that the
// program made it.
std::string TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("salon-app-") + name);
    std::filesystem::remove_all(dir);
    return dir.string();
}

}  // namespace

TEST(HeadlessRunner, RunsTheRequestedGameSecondsAndPrintsASummary) {
    std::string dir = TempDir("run");
    Result r = RunSalon("--headless --quiet --seconds 5 --seed 3 --data-dir " + dir);
    ASSERT_EQ(r.status, 0) << r.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, std::regex(R"(frames=(\d+) game_seconds=([0-9.]+) wall_seconds=[0-9.]+ speed_up=[0-9.]+x)")))
        << r.output;
    // 300 frames for 5 seconds means 60 frames per game second.
    EXPECT_EQ(m[1], "300");
    EXPECT_EQ(m[2], "5.00");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRunner, HelpListsEveryOptionAndBadOptionsFail) {
    Result help = RunSalon("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--headless", "--seconds", "--seed", "--data-dir", "--scene"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    EXPECT_NE(RunSalon("--seconds -3").status, 0);
    EXPECT_NE(RunSalon("--no-such-option").status, 0);
    Result badScene = RunSalon("--headless --quiet --seconds 1 --scene 99 --data-dir " + TempDir("scene"));
    EXPECT_NE(badScene.status, 0);
    EXPECT_NE(badScene.output.find("build index 99"), std::string::npos) << badScene.output;
}
