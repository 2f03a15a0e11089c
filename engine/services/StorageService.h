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
// Everything is flushed to disk synchronously when the application loses focus or quits.
class StorageService : public System {
public:
    explicit StorageService(Runtime& runtime, std::string preferencesFile = "preferences.dat");
    ~StorageService() override;

    Preferences& GetPreferences() { return *m_Preferences; }
    // The file store of that file in the data directory, opened (and loaded) on first use.
    FileStore& GetFileStore(const std::string& fileName);
    const std::filesystem::path& DataDirectory() const { return m_DataDirectory; }
    StorageWriter& Writer() { return m_Writer; }

    // Commits every store and waits until all is on disk. False when a write failed.
    bool FlushAll();

private:
    std::filesystem::path m_DataDirectory;
    StorageWriter m_Writer;  // declared first among the stores: it outlives them
    std::unique_ptr<Preferences> m_Preferences;
    std::map<std::string, std::unique_ptr<FileStore>> m_FileStores;
    Subscription m_OnFocus, m_OnQuit;
};

}  // namespace Engine
