/*
 * Keeps a store's values in a sorted map and exchanges them with disk as whole documents. Loading
 * decodes the file through StorageDocument into the map; edits change the map and set m_Dirty; a
 * commit passes a snapshot to the shared StorageWriter, whose thread turns it into text.
 * Destroying the store commits nothing, so callers must call StoreCachedFile() or Flush() to keep
 * their edits.
 */
#include "engine/storage/FileStore.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StorageDocument.h"
#include "engine/storage/StorageWriter.h"

#include <stdexcept>

namespace Engine {

FileStore::FileStore(std::filesystem::path path, StorageWriter& writer) : m_Path(std::move(path)), m_Writer(writer) {
    LoadFileToCache();
}

void FileStore::LoadFileToCache() {
    m_Writer.Flush();  // a commit still queued for this file is newer than the disk
    // The null check means that any JSON object is accepted, whatever its keys hold.
    nlohmann::json body = StorageDocument::Load(m_Path, nullptr).body;
    m_Cache.clear();
    for (auto& [key, value] : body.items()) m_Cache.emplace(key, std::make_shared<const nlohmann::json>(std::move(value)));
    m_Dirty = false;
}

bool FileStore::KeyExists(std::string_view key) const { return m_Cache.find(key) != m_Cache.end(); }

// Puts a new object behind the key instead of changing the old one, since a snapshot waiting in
// the writer may still share the old value. A pointer obtained from Find() for this key must not
// be used afterwards.
void FileStore::SaveJson(std::string_view key, nlohmann::json value) {
    auto shared = std::make_shared<const nlohmann::json>(std::move(value));
    auto it = m_Cache.find(key);
    if (it == m_Cache.end())
        m_Cache.emplace(std::string(key), std::move(shared));
    else
        it->second = std::move(shared);
    m_Dirty = true;
}

const nlohmann::json* FileStore::Find(std::string_view key) const {
    auto it = m_Cache.find(key);
    return it == m_Cache.end() ? nullptr : it->second.get();
}

void FileStore::DeleteKey(std::string_view key) {
    auto it = m_Cache.find(key);
    // Deleting an absent key leaves the store clean, so the next commit writes nothing for it.
    if (it == m_Cache.end()) return;
    m_Cache.erase(it);
    m_Dirty = true;
}

std::vector<std::string> FileStore::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_Cache.size());
    for (const auto& [key, value] : m_Cache) keys.push_back(key);
    return keys;
}

void FileStore::Clear() {
    // An empty cache leaves the flag as it was: if the last key was just deleted, the store is
    // still dirty and that deletion still gets committed.
    if (!m_Cache.empty()) m_Dirty = true;
    m_Cache.clear();
}

bool FileStore::FileExists() const { return AtomicFile(m_Path).Exists(); }

bool FileStore::DeleteFile() {
    m_Cache.clear();
    // Cleared so that a later StoreCachedFile() does not recreate the file with an empty body.
    m_Dirty = false;
    m_Writer.Remove(m_Path);
    // Waits for the writer's whole queue, so false can also stem from another file that failed to
    // save.
    return m_Writer.Flush();
}

void FileStore::StoreCachedFile() {
    if (!m_Dirty) return;
    // Copying the map copies shared pointers and keys, not the JSON values. The lambda runs later
    // on the writer thread, which is fine because it touches its own snapshot and no member of the
    // store.
    m_Writer.SubmitDeferred(m_Path, [snapshot = m_Cache] {
        std::string text = "{";
        std::string error;
        for (const auto& [key, value] : snapshot) {
            // The body is one level deeper than each value.
            std::optional<std::string> valueText = JsonText::Dump(*value, error, JsonText::kMaxDepth - 1);
            // The writer catches this, drops the snapshot and leaves the file on disk as it was.
            if (!valueText) throw std::length_error("key \"" + key + "\" is " + error);
            // Beyond the opening brace there is already an entry, so a comma is due: keys a and b
            // give {"a":1,"b":2}.
            if (text.size() > 1) text += ',';
            // Dumping the key as JSON escapes quotes and control characters; the replace handler
            // substitutes invalid UTF-8 instead of throwing.
            text += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            text += ':';
            text += *valueText;
        }
        text += '}';
        return StorageDocument::Wrap(text);
    });
    m_Dirty = false;
}

bool FileStore::Flush() {
    StoreCachedFile();
    return m_Writer.Flush();
}

void FileStore::WarnUnconvertible(std::string_view key, const char* why) const {
    Log::Warning("storage: {} key \"{}\" does not hold the requested type ({}); using the default", m_Path.string(),
                 key, why);
}

}  // namespace Engine
