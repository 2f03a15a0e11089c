// Writes generation after generation of a preferences file and a save file until it is killed.
// Prints "ready <prefs gen> <store gen>" after loading, and "flushed <gen>" once a generation is
// on disk, one line per write(2) so a SIGKILL never leaves half a line.
#include "engine/storage/StorageWriter.h"
#include "tests/helpers/StorageGeneration.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

void Report(const std::string& line) {
    std::string text = line + "\n";
    [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: storage_kill_child <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const pid_t parent = ::getppid();
    // An orphaned child must not write forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);

    Engine::StorageWriter writer;
    Engine::Preferences prefs(folder / "preferences.dat", writer);
    Engine::FileStore store(folder / "gameData.es3", writer);
    std::string reason;
    int prefsGen = StorageGeneration::Check(prefs, reason);
    int storeGen = StorageGeneration::Check(store, reason);
    Report("ready " + std::to_string(prefsGen) + " " + std::to_string(storeGen));
    if (prefsGen < 0 || storeGen < 0) {
        std::fprintf(stderr, "storage_kill_child: %s\n", reason.c_str());
        return 1;
    }

    for (int gen = std::max(prefsGen, storeGen) + 1;; ++gen) {
        StorageGeneration::Write(prefs, gen);
        StorageGeneration::Write(store, gen);
        prefs.Save();
        store.StoreCachedFile();
        if (gen % 4 == 0 && writer.Flush()) Report("flushed " + std::to_string(gen));
        if (::getppid() != parent || std::chrono::steady_clock::now() > deadline) return 0;
    }
}
