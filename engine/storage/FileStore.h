#pragma once
#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class StorageWriter;

// A key/value save file ("gameData.es3") held in a memory cache: reads and writes touch only
// the cache until StoreCachedFile() commits a snapshot to the writer. Body on disk: one JSON
// object {key: value} inside the StorageDocument envelope. Not thread-safe: use it from one thread.
// Values are immutable once stored, so a commit shares them with the writer instead of copying.
class FileStore {
public:
    // Loads the file into the cache.
    FileStore(std::filesystem::path path, StorageWriter& writer);
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    // Replaces the cache with the file on disk (an absent file is an empty store), dropping
    // uncommitted changes.
    void LoadFileToCache();

    bool KeyExists(std::string_view key) const;
    void SaveJson(std::string_view key, nlohmann::json value);
    // Null when the key is absent.
    const nlohmann::json* Find(std::string_view key) const;
    void DeleteKey(std::string_view key);
    std::vector<std::string> GetKeys() const;
    // Empties the cache; the file changes at the next commit.
    void Clear();

    // Converts through the value's to_json.
    template <typename T>
    void Save(std::string_view key, const T& value) {
        SaveJson(key, nlohmann::json(value));
    }
    // The default when the key is absent, or when its value does not convert (logged as a warning).
    template <typename T>
    T Load(std::string_view key, const T& defaultValue) const {
        const nlohmann::json* value = Find(key);
        if (!value) return defaultValue;
        try {
            return value->get<T>();
        } catch (const std::exception& e) {
            WarnUnconvertible(key, e.what());
            return defaultValue;
        }
    }
    std::string Load(std::string_view key, const char* defaultValue) const {
        return Load<std::string>(key, defaultValue);
    }

    // Whether the file is on disk now (commits still queued in the writer are not).
    bool FileExists() const;
    // Removes the file and its backup from disk and empties the cache; waits for the removal.
    bool DeleteFile();
    // Commits the cache: a snapshot goes to the writer, nothing waits for the disk.
    void StoreCachedFile();
    // Commits and waits until the file is on disk; false when the write failed (it is retried).
    bool Flush();

    const std::filesystem::path& Path() const { return m_Path; }

private:
    void WarnUnconvertible(std::string_view key, const char* why) const;

    std::filesystem::path m_Path;
    StorageWriter& m_Writer;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> m_Cache;
    bool m_Dirty = false;
};

}  // namespace Engine
