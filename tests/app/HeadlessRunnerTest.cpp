/*
 * Runs the built game binary as a child process and judges it from outside, by its exit status and
 * the text it prints. Most checks go through RunSalon, which turns an argument string into a
 * status and the combined output; the broken-content test instead starts a binary from a folder
 * that BrokenInstall lays out. Data folders that TempDir hands out are emptied first, so what an
 * earlier run left there can't change a result.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

namespace {

struct Result {
    int status;
    std::string output;
};

// The shell's 2>&1 folds error text into the same pipe, so a test can look for messages and for
// the summary in one string. The shell also splits the arguments, so a path passed in them must
// hold no spaces.
Result RunSalon(const std::string& args) {
    std::string cmd = std::string(SALON_TEST_BINARY_DIR) + "/app/salon " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe.get())) out.append(buf.data(), n);
    // pclose is called by hand because its return value carries the exit status. release() first
    // takes the pipe away from the unique_ptr, whose deleter would otherwise close it a second
    // time.
    int status = pclose(pipe.release());
    return {WEXITSTATUS(status), out};
}

// The folder is removed and not created again, so whoever gets the path has to make it. Names are
// fixed, so a second call with the same name wipes what the first run wrote.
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
    // 5 game seconds in 300 frames means a step of 1/60 second. Wall time and speed-up depend on
    // the machine, so the pattern checks only their form.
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

namespace {

namespace fs = std::filesystem;

// A copy of the shipped content next to a link to the binary, with one file made unreadable.
std::string BrokenInstall(const std::string& name, const std::string& brokenFile) {
    const fs::path root = TempDir(("broken-" + name).c_str());
    const fs::path shipped = fs::path(SALON_SOURCE_DIR) / "content";
    const fs::path broken = shipped / brokenFile;
    fs::create_directories(root / "content");
    // The broken file must lie exactly one folder below content, since only its direct parent is
    // compared. For "scenes/Salon.json" the other folders become one link each, while scenes
    // becomes a real folder of links to single files, with Salon.json written as a changed copy.
    // Linking scenes as a whole would put that change into the shipped content.
    for (const auto& folder : fs::directory_iterator(shipped)) {
        const fs::path target = root / "content" / folder.path().filename();
        if (folder.path() != broken.parent_path()) {
            fs::create_directory_symlink(folder.path(), target);
            continue;
        }
        fs::create_directory(target);
        for (const auto& file : fs::directory_iterator(folder.path())) {
            if (file.path() != broken) {
                fs::create_symlink(file.path(), target / file.path().filename());
                continue;
            }
            std::ifstream in(file.path());
            std::string text(std::istreambuf_iterator<char>(in), {});
            // Only the first brace is replaced, so {"a": 1} becomes {"broken": 1e999, "a": 1}. The
            // syntax stays valid, but 1e999 is beyond the largest double, about 1.8e308, so
            // parsing fails on the number.
            text.replace(text.find('{'), 1, R"({"broken": 1e999, )");
            std::ofstream(target / file.path().filename()) << text;
        }
    }
    // With an error_code a hard link that can't be made, as between two file systems, doesn't
    // throw, and a copy takes its place.
    std::error_code ec;
    fs::create_hard_link(fs::path(SALON_TEST_BINARY_DIR) / "app/salon", root / "salon", ec);
    if (ec) fs::copy_file(fs::path(SALON_TEST_BINARY_DIR) / "app/salon", root / "salon");
    return root.string();
}

}  // namespace

TEST(HeadlessRunner, ContentThatFailsToLoadWhilePlayingEndsTheRunWithItsError) {
    for (const char* file : {"scenes/Salon.json", "templates/Customer_Male.json"}) {
        SCOPED_TRACE(file);
        const std::string root = BrokenInstall(fs::path(file).stem().string(), file);
        // RunSalon would start the built binary; this has to start the one lying beside the broken
        // content.
        std::string cmd = root + "/salon --headless --quiet --seconds 60 --data-dir " + root + "/data 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
        std::string out;
        std::array<char, 4096> buf{};
        while (size_t n = fread(buf.data(), 1, buf.size(), pipe.get())) out.append(buf.data(), n);
        const int status = pclose(pipe.release());
        EXPECT_NE(WEXITSTATUS(status), 0) << out;
        EXPECT_NE(out.find(std::string("salon: ")), std::string::npos) << out;
        EXPECT_NE(out.find(std::string(file) + ": invalid JSON: number overflow parsing '1e999' at field \"broken\""),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("frames="), std::string::npos) << out;
        fs::remove_all(root);
    }
}

// An unknown --language stops before play and names the configured languages.
TEST(HeadlessRunner, AnUnknownLanguageListsTheConfiguredOnesAndFails) {
    Result r = RunSalon("--headless --quiet --seconds 1 --language Klingon --data-dir " + TempDir("language"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("Klingon"), std::string::npos) << r.output;
    for (const char* name : {"English", "Arabic", "Spanish", "Turkish"})
        EXPECT_NE(r.output.find(name), std::string::npos) << name << " is not listed: " << r.output;
    EXPECT_EQ(r.output.find("frames="), std::string::npos) << "it played: " << r.output;

    // The script is written beside the folder TempDir names, not inside it, because that folder
    // doesn't exist.
    const std::string script = TempDir("language-script") + ".json";
    std::ofstream(script) << R"({"steps": [{"wait": 1}]})";
    Result scripted = RunSalon("--language Klingon scenario " + script + " --trace " + TempDir("language-trace"));
    EXPECT_NE(scripted.status, 0);
    EXPECT_NE(scripted.output.find("the configured languages are: English"), std::string::npos) << scripted.output;
    // The same script passes with a configured language, so the failure above came from the name.
    // The lower-case spelling also shows that case doesn't matter.
    EXPECT_EQ(RunSalon("--language turkish scenario " + script + " --trace " + TempDir("language-trace")).status, 0);
}
