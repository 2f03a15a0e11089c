#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/System.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/StorageWriter.h"

namespace Engine {

// The device's storage: the preferences store and the key/value file stores of the data
// directory, all written by one background writer so that a save never stalls a frame.
// Everything is flushed to disk synchronously when the application loses focus or quits; quitting
// also commits every file store, since nothing runs after it.
class StorageService : public System {
public:
    // `disk`: the writer's disk operations (tests wrap them to see or stop each write).
    explicit StorageService(Runtime& runtime, std::string preferencesFile = "preferences.dat",
                            StorageWriter::Disk disk = StorageWriter::RealDisk());
    ~StorageService() override;

    Preferences& GetPreferences() { return *m_Preferences; }
    // The file store of that file in the data directory, opened (and loaded) on first use.
    FileStore& GetFileStore(const std::string& fileName);
    const std::filesystem::path& DataDirectory() const { return m_DataDirectory; }
    StorageWriter& Writer() { return m_Writer; }

    // Saves the preferences and waits until all that was handed over is on disk. False when a
    // write failed.
    bool FlushAll();
    // Commits every file store too, then flushes.
    bool CommitAndFlushAll();

private:
    std::filesystem::path m_DataDirectory;
    StorageWriter m_Writer;  // declared first among the stores: it outlives them
    std::unique_ptr<Preferences> m_Preferences;
    std::map<std::string, std::unique_ptr<FileStore>> m_FileStores;
    Subscription m_OnFocus, m_OnQuit;
};

}  // namespace Engine
