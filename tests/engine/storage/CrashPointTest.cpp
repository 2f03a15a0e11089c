/*
 * Proves that an interrupted file replacement or recovery leaves usable data, by stopping the work
 * at one system call after another. CrashEverywhere rebuilds the starting files, RunUntilSyscall
 * runs the work in a traced child and kills it at the chosen call, and the parent then inspects
 * the shared folder. The loop ends with a run in which the child exits before reaching the chosen
 * call.
 */
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StorageDocument.h"
#include "StorageTestSupport.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

namespace fs = std::filesystem;
using Engine::AtomicFile;
using Engine::StorageDocument;
using CrashPointTest = StorageTest::Fixture;

// Finished means the child ended before its crashAt-th call, Crashed that it was killed there, and
// Untraceable that tracing could not be set up.
enum class Run { Finished, Crashed, Untraceable };

// Runs `work` in a forked child traced with ptrace and kills it with SIGKILL as it enters its
// `crashAt`-th system call, so every instant between two system calls can be a crash.
Run RunUntilSyscall(int crashAt, const std::function<void()>& work) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // On refusal the child exits at once instead of stopping, which the parent sees as a
        // failed WIFSTOPPED check.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(3);
        ::raise(SIGSTOP);
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // TRACESYSGOOD sets bit 0x80 in the stop signal of system call stops, which the loop needs to
    // tell them from a real SIGTRAP. EXITKILL ends the child if the test process dies.
    if (!WIFSTOPPED(status) || ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return Run::Untraceable;
    }
    int entries = 0;
    int signal = 0;
    while (true) {
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, signal);
        signal = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) return Run::Finished;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            // Passing 0 resumes the child without a signal; delivering SIGSTOP again would stop it
            // once more.
            signal = WSTOPSIG(status) == SIGSTOP ? 0 : WSTOPSIG(status);  // pass real signals on
            continue;
        }
        __ptrace_syscall_info info{};
        ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info);
        // A system call stops the child on entry and on exit, and only entries count. With crashAt
        // 3, two calls complete and the child is killed at the third.
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY && ++entries == crashAt) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return Run::Crashed;
        }
    }
}

// Crashes `work` at each of its system calls in turn, restoring `setUp` before each run and
// calling `check` after it.
void CrashEverywhere(const std::function<void()>& setUp, const std::function<void()>& work,
                     const std::function<void(int crashAt)>& check) {
    // The check also runs after the final, uninterrupted run, so the completed result is verified
    // too.
    for (int crashAt = 1;; ++crashAt) {
        setUp();
        Run run = RunUntilSyscall(crashAt, work);
        if (run == Run::Untraceable) GTEST_SKIP() << "ptrace is not permitted here";
        check(crashAt);
        if (::testing::Test::HasFatalFailure() || run == Run::Finished) return;
        // Bounds the loop should the work keep making calls without ending.
        ASSERT_LT(crashAt, 1000) << "the work never finished";
    }
}

TEST_F(CrashPointTest, ReplaceLeavesOldOrNewContentsWhereverItStops) {
    const AtomicFile file(File("gameData.es3"));
    const std::string older = StorageDocument::Encode({{"gen", 1}});
    const std::string old = StorageDocument::Encode({{"gen", 2}});
    const std::string fresh = StorageDocument::Encode({{"gen", 3}, {"pad", std::string(20000, 'x')}});
    CrashEverywhere(
        [&] {
            std::string error;
            // Two writes give both files known contents: generation 2 in the main file and
            // generation 1 in the backup.
            ASSERT_TRUE(file.Write(older, true, error) && file.Write(old, true, error)) << error;
        },
        [&] {
            std::string error;
            file.Write(fresh, true, error);
        },
        [&](int crashAt) {
            std::string main = file.Read().bytes;
            std::string backup = ReadRaw(file.BackupPath());
            ASSERT_TRUE(main == old || main == fresh) << "crash at system call " << crashAt;
            // The backup may lag or have advanced to generation 2, but must not be missing or
            // partial; either would match neither string.
            ASSERT_TRUE(backup == older || backup == old) << "crash at system call " << crashAt;
        });
}

TEST_F(CrashPointTest, RecoveryFromBackupCanItselfBeInterrupted) {
    const fs::path path = File("prefs.dat");
    const AtomicFile file(path);
    const nlohmann::json good = {{"gen", 2}};
    CrashEverywhere(
        [&] {
            std::string error;
            ASSERT_TRUE(file.Write(StorageDocument::Encode(good), true, error)) << error;
            // The header announces 9 body bytes but only 8 follow, so the main file is damaged
            // while this write pushes the good document into the backup.
            ASSERT_TRUE(file.Write("SALONSTORE 1 9 00000000\n{\"gen\":3", true, error)) << error;
        },
        [&] { StorageDocument::Load(path, nullptr); },
        [&](int crashAt) {
            // This load runs in the parent on whatever the killed recovery left, so recovery has
            // to be repeatable from a half-done state.
            EXPECT_EQ(StorageDocument::Load(path, nullptr).body, good) << "crash at system call " << crashAt;
        });
}

}  // namespace
