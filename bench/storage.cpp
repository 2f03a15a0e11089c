#include <benchmark/benchmark.h>

#include "engine/storage/FileStore.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/StorageDocument.h"
#include "engine/storage/StorageWriter.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A scratch folder on the real disk (TMPDIR or /tmp), so the durable figures include fsync.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "salon-bench-storage-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_Path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(m_Path, ignored);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

void FillPreferences(Preferences& prefs) {
    for (int i = 0; i < 100; ++i) {
        std::string key = "setting" + std::to_string(i);
        if (i % 3 == 0) prefs.SetInt(key, i);
        else if (i % 3 == 1) prefs.SetFloat(key, static_cast<float>(i) * 0.25f);
        else prefs.SetString(key, "value of " + key);
    }
}

// About 100 KB of save data: 100 records of about 1 KB.
void FillStore(FileStore& store) {
    for (int i = 0; i < 100; ++i)
        store.Save("customer" + std::to_string(i),
                   nlohmann::json{{"id", i}, {"coins", i * 37}, {"notes", std::string(960, 'a' + i % 26)}});
}

void ReportWriter(benchmark::State& state, const StorageWriter& writer) {
    StorageWriter::Stats stats = writer.GetStats();
    state.counters["disk_writes"] = static_cast<double>(stats.written);
    state.counters["coalesced"] = static_cast<double>(stats.coalesced);
}

}  // namespace

// What the frame pays for Preferences::Save() of 100 keys; the writer works in the background.
static void BM_PreferencesSave100Keys(benchmark::State& state) {
    ScratchFolder folder;
    StorageWriter writer;
    Preferences prefs(folder.Path() / "prefs.dat", writer);
    FillPreferences(prefs);
    int frame = 0;
    for (auto _ : state) {
        prefs.SetInt("frame", ++frame);
        prefs.Save();
    }
    prefs.Flush();
    ReportWriter(state, writer);
}
BENCHMARK(BM_PreferencesSave100Keys)->Unit(benchmark::kMicrosecond);

// The durable write of those 100 keys: Save and wait until fsync'ed and renamed.
static void BM_PreferencesFlush100Keys(benchmark::State& state) {
    ScratchFolder folder;
    StorageWriter writer;
    Preferences prefs(folder.Path() / "prefs.dat", writer);
    FillPreferences(prefs);
    int frame = 0;
    for (auto _ : state) {
        prefs.SetInt("frame", ++frame);
        prefs.Flush();
    }
    ReportWriter(state, writer);
}
BENCHMARK(BM_PreferencesFlush100Keys)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the frame pays to commit a 100 KB save file (encode and hand over).
static void BM_FileStoreCommit100KB(benchmark::State& state) {
    ScratchFolder folder;
    StorageWriter writer;
    FileStore store(folder.Path() / "gameData.es3", writer);
    FillStore(store);
    int frame = 0;
    for (auto _ : state) {
        store.Save("frame", ++frame);
        store.StoreCachedFile();
    }
    store.Flush();
    ReportWriter(state, writer);
}
BENCHMARK(BM_FileStoreCommit100KB)->Unit(benchmark::kMicrosecond);

// The durable commit of the 100 KB save file.
static void BM_FileStoreFlush100KB(benchmark::State& state) {
    ScratchFolder folder;
    StorageWriter writer;
    FileStore store(folder.Path() / "gameData.es3", writer);
    FillStore(store);
    int frame = 0;
    for (auto _ : state) {
        store.Save("frame", ++frame);
        store.Flush();
    }
    ReportWriter(state, writer);
}
BENCHMARK(BM_FileStoreFlush100KB)->Unit(benchmark::kMillisecond)->UseRealTime();

// 60 frames a second, each saving the preferences and committing the save file, while another
// thread keeps the writer busy with a 1 MB file: only the frame's own calls are timed.
static void BM_SixtySavesPerSecondWhileWriterBusy(benchmark::State& state) {
    ScratchFolder folder;
    StorageWriter writer;
    Preferences prefs(folder.Path() / "prefs.dat", writer);
    FileStore store(folder.Path() / "gameData.es3", writer);
    FillPreferences(prefs);
    FillStore(store);
    std::atomic<bool> stop{false};
    std::thread ballast([&] {
        const std::string big = StorageDocument::Wrap(std::string(1 << 20, 'b'));
        while (!stop) {
            writer.Submit(folder.Path() / "ballast", big);
            writer.Flush();
        }
    });
    const auto frameTime = std::chrono::microseconds(16667);
    auto nextFrame = std::chrono::steady_clock::now();
    int frame = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        prefs.SetInt("frame", ++frame);
        prefs.Save();
        store.Save("frame", frame);
        store.StoreCachedFile();
        auto spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
        nextFrame += frameTime;
        std::this_thread::sleep_until(nextFrame);
    }
    stop = true;
    ballast.join();
    writer.Flush();
    ReportWriter(state, writer);
}
BENCHMARK(BM_SixtySavesPerSecondWhileWriterBusy)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(180);

BENCHMARK_MAIN();
