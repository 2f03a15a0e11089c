/*
 * Opens the preferences and the file stores in one data directory and hands them the same writer.
 * Losing focus and destruction flush, while quitting first commits the file stores as well.
 */
#include "engine/services/StorageService.h"

#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

StorageService::StorageService(Runtime& runtime, std::string preferencesFile, StorageWriter::Disk disk)
    : m_DataDirectory(runtime.Config().dataDirectory.empty() ? std::filesystem::current_path()
                                                             : runtime.Config().dataDirectory),
      m_Writer(std::move(disk)) {
    std::error_code ec;
    std::filesystem::create_directories(m_DataDirectory, ec);
    if (ec) Log::Error("storage: cannot create data directory {}: {}", m_DataDirectory.string(), ec.message());
    // The directory has to be attempted first, as the preferences file lies in it; a failure there
    // is logged and construction goes on.
    m_Preferences = std::make_unique<Preferences>(m_DataDirectory / preferencesFile, m_Writer);
    m_OnFocus = runtime.OnFocusChanged.Subscribe([this](bool hasFocus) {
        if (!hasFocus) FlushAll();
    });
    m_OnQuit = runtime.OnQuitting.Subscribe([this] { CommitAndFlushAll(); });
}

StorageService::~StorageService() { FlushAll(); }

FileStore& StorageService::GetFileStore(const std::string& fileName) {
    auto it = m_FileStores.find(fileName);
    if (it != m_FileStores.end()) return *it->second;
    auto store = std::make_unique<FileStore>(m_DataDirectory / fileName, m_Writer);
    store->LoadFileToCache();
    // The map holds pointers, so a returned reference stays valid when more stores are added.
    return *m_FileStores.emplace(fileName, std::move(store)).first->second;
}

bool StorageService::CommitAndFlushAll() {
    for (auto& [name, store] : m_FileStores) store->StoreCachedFile();
    return FlushAll();
}

bool StorageService::FlushAll() {
    // Unsaved preferences are saved too, as a phone does at quit; file stores keep only what was committed.
    bool ok = m_Preferences->Flush();
    // The writer's flush stands first so that it runs even when the preferences failed.
    return m_Writer.Flush() && ok;
}

}  // namespace Engine
