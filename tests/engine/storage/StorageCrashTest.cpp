/*
 * Starts a separate writer process over and over, kills it at a random moment and loads what it
 * left behind. Child owns the process and the pipe that carries its output; LoadAndCheck reads
 * both files and returns the generation each one holds. All runs share one folder, so each starts
 * from what the last kill left, and generations may neither go back nor fall behind what the child
 * reported as flushed.
 */
#include "engine/base/Random.h"
#include "engine/storage/StorageWriter.h"
#include "StorageTestSupport.h"
#include "tests/helpers/StorageGeneration.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

// POSIX leaves it to the program to declare this; it passes the test's environment on to the
// child.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using StorageCrashTest = StorageTest::Fixture;

// storage_kill_child with its standard output on a pipe.
class Child {
public:
    Child(const fs::path& program, const fs::path& folder) {
        int fds[2];
        // Close-on-exec keeps both pipe ends out of the child. The copy that dup2 makes on
        // standard output does not carry the flag, so that one stays open.
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string programText = program.string();
        std::string folderText = folder.string();
        // The argument array needs writable text, hence the local strings, which must live until
        // posix_spawn returns.
        char* argv[] = {programText.data(), folderText.data(), nullptr};
        if (::posix_spawn(&m_Pid, programText.c_str(), &actions, nullptr, argv, environ) != 0) m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // With the parent's write end closed, a child that exits gives end of file, so ReadLine
        // returns at once instead of waiting out its timeout.
        m_Out = fds[0];
    }
    ~Child() {
        // Covers a test that returns early from a failed ASSERT. The check matters because kill
        // with a pid of -1 signals every process it is permitted to reach.
        if (m_Pid > 0) Kill();
        if (m_Out >= 0) ::close(m_Out);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return m_Pid > 0; }

    // The next line the child printed, or empty when none came in time.
    std::string ReadLine(std::chrono::milliseconds timeout) {
        // Fixed once, so a line that arrives in several pieces still has to be complete within the
        // one timeout.
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            size_t end = m_Buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_Buffer.substr(0, end);
                m_Buffer.erase(0, end + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left <= 0ms || !ReadSome(static_cast<int>(left.count()))) return {};
        }
    }

    // Kills the child with SIGKILL and returns every whole line it printed before dying.
    std::vector<std::string> Kill() {
        ::kill(m_Pid, SIGKILL);
        // Waiting reaps the child and ensures that it can print nothing more before the pipe is
        // drained.
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        // A zero timeout is enough: whatever the dead child printed is already in the pipe.
        while (ReadSome(0)) {
        }
        std::vector<std::string> lines;
        std::istringstream in(m_Buffer);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        m_Buffer.clear();
        return lines;
    }

private:
    bool ReadSome(int timeoutMs) {
        pollfd p{m_Out, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char chunk[4096];
        ssize_t n = ::read(m_Out, chunk, sizeof chunk);
        // Zero is end of file, which poll also reports as ready; without this exit the loops that
        // call here would spin.
        if (n <= 0) return false;
        m_Buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }

    pid_t m_Pid = -1;
    int m_Out = -1;
    std::string m_Buffer;
};

struct Generations {
    int prefs = 0;
    int store = 0;
};

// Opens both files with the real loading code, as the game does at start.
Generations LoadAndCheck(const fs::path& folder) {
    Engine::StorageWriter writer;
    Engine::Preferences prefs(folder / "preferences.dat", writer);
    Engine::FileStore store(folder / "gameData.es3", writer);
    std::string reason;
    Generations gens{StorageGeneration::Check(prefs, reason), StorageGeneration::Check(store, reason)};
    // Expectations rather than ASSERT, which cannot be used in a function that returns a value;
    // the caller checks HasFailure instead.
    EXPECT_GE(gens.prefs, 0) << reason;
    EXPECT_GE(gens.store, 0) << reason;
    return gens;
}

TEST_F(StorageCrashTest, KilledWriterAlwaysLeavesOneWholeGeneration) {
    const fs::path program = SALON_TEST_BINARY_DIR "/tests/storage_kill_child";
    ASSERT_TRUE(fs::exists(program)) << program << " is missing: build the storage_kill_child target";
    // The fixed seed repeats the same series of delays, though where a kill lands still depends on
    // scheduling.
    Engine::Random random(0x5A10u);
    constexpr int kRuns = 60;
    Generations seen;
    int flushed = 0;
    int advancedRuns = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Child child(program, m_Dir);
        ASSERT_TRUE(child.Started());
        std::string ready = child.ReadLine(10s);
        // The child reports the generations it loaded, which must match what this process read
        // after the previous kill; the first run expects "ready 0 0".
        ASSERT_EQ(ready, "ready " + std::to_string(seen.prefs) + " " + std::to_string(seen.store));
        // Between 0.5 and 40 milliseconds.
        std::this_thread::sleep_for(std::chrono::microseconds(random.Range(500, 40000)));
        for (const std::string& line : child.Kill())
            if (line.rfind("flushed ", 0) == 0) flushed = std::max(flushed, std::stoi(line.substr(8)));

        Generations now = LoadAndCheck(m_Dir);
        ASSERT_FALSE(HasFailure());
        EXPECT_GE(now.prefs, seen.prefs);
        EXPECT_GE(now.store, seen.store);
        // The files may be ahead of the last report, as the kill can come between a write and its
        // line, but never behind it.
        EXPECT_GE(now.prefs, flushed);
        EXPECT_GE(now.store, flushed);
        if (now.prefs > seen.prefs) ++advancedRuns;
        // A kill during a write leaves its temporary behind; loading removes it.
        for (const auto& entry : fs::directory_iterator(m_Dir))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        seen = now;
        ASSERT_TRUE(LogLines(Engine::LogLevel::Warning).empty()) << LogLines(Engine::LogLevel::Warning)[0].text;
        ASSERT_TRUE(LogLines(Engine::LogLevel::Error).empty()) << LogLines(Engine::LogLevel::Error)[0].text;
    }
    EXPECT_FALSE(fs::exists(m_Dir / "preferences.dat.corrupt"));
    EXPECT_FALSE(fs::exists(m_Dir / "gameData.es3.corrupt"));
    // At least 16 of the 60 runs must get further, or the test would pass without having
    // interrupted real writing.
    EXPECT_GT(advancedRuns, kRuns / 4) << "the child rarely got to write before it was killed";
}

}  // namespace
