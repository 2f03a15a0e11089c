/*
 * Gives storage tests a private folder and a record of what the engine logs. SetUp creates the
 * folder and redirects the log into the fixture, tests query and clear the captured lines, and
 * TearDown undoes both. The raw read and write helpers bypass the storage code, so tests can
 * inspect or spoil the exact bytes.
 */
#pragma once
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace StorageTest {

struct LogLine {
    Engine::LogLevel level;
    std::string text;
};

// A fresh folder per test, and every log line written while the test runs.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "salon-storage-XXXXXX").string();
        // mkdtemp creates the folder and replaces the X characters in place, so pattern holds the
        // real name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view text) {
            // Storage code may log from another thread, so the list needs a lock.
            std::lock_guard lock(m_LogMutex);
            m_Log.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        // The sink captures this fixture and must be detached before the fixture is destroyed.
        Engine::Log::SetSink({});
        std::error_code ignored;
        // The error code overload keeps a failed cleanup from throwing.
        std::filesystem::remove_all(m_Dir, ignored);
    }

    std::filesystem::path File(const std::string& name) const { return m_Dir / name; }

    // Returns copies, so a caller can examine them without holding the lock.
    std::vector<LogLine> LogLines(Engine::LogLevel level) const {
        std::lock_guard lock(m_LogMutex);
        std::vector<LogLine> lines;
        for (const auto& line : m_Log)
            if (line.level == level) lines.push_back(line);
        return lines;
    }
    // Whether a line of this level contains every one of the words.
    bool Logged(Engine::LogLevel level, std::initializer_list<std::string> words) const {
        for (const auto& line : LogLines(level)) {
            bool all = true;
            // The words may appear in any order, but all within the same line.
            for (const auto& w : words) all = all && line.text.find(w) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    void ClearLog() {
        std::lock_guard lock(m_LogMutex);
        m_Log.clear();
    }

    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string ReadRaw(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes can be read
        // straight afterwards.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::filesystem::path m_Dir;

private:
    // Mutable so that the const query methods can lock it.
    mutable std::mutex m_LogMutex;
    std::vector<LogLine> m_Log;
};

}  // namespace StorageTest
