#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class StorageWriter;

// The device preferences store: typed values by key, loaded at construction, written by Save()
// through the shared writer. Body on disk: {"key": {"int": 3} | {"float": 0.5} | {"string": "x"}}
// inside the StorageDocument envelope. Not thread-safe: use it from one thread.
class Preferences {
public:
    Preferences(std::filesystem::path path, StorageWriter& writer);
    // Hands unsaved changes to the writer, which outlives the store.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Setting a key replaces its value whatever type it held.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // The default when the key is absent or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Snapshots the values to the writer; never waits for the disk. Nothing happens when unchanged.
    void Save();
    // Saves and waits until the file is on disk; false when the write failed (it is retried).
    bool Flush();

    const std::filesystem::path& Path() const { return m_Path; }

private:
    using Value = std::variant<int, float, std::string>;

    template <typename T>
    const T* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);

    std::filesystem::path m_Path;
    StorageWriter& m_Writer;
    std::map<std::string, Value, std::less<>> m_Values;
    bool m_Dirty = false;
};

}  // namespace Engine
