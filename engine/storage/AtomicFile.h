#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

enum class ReadStatus { Ok, Missing, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    std::string error;  // why the read failed, naming the file
};

// One file replaced durably and atomically: a crash at any instant leaves the old or the new bytes.
// Write goes through "<file>.tmp" (fsync, rename, fsync of the folder). The replaced bytes become
// "<file>.bak" by hard-linking them to a temporary name renamed over the old backup, so the backup
// is never partial either. One writer per file at a time.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path path) : m_Path(std::move(path)) {}

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path WithSuffix(std::string_view suffix) const;
    std::filesystem::path BackupPath() const { return WithSuffix(".bak"); }

    bool Exists() const;
    ReadResult Read() const;
    // keepBackup: the current contents, when there are any, become the .bak copy first.
    bool Write(std::string_view bytes, bool keepBackup, std::string& error) const;
    // Removes the .bak first, then the file: a crash in between leaves the file as it was.
    bool Remove(std::string& error) const;
    // Keeps the current contents as "<file><suffix>" (replacing an older copy); the file stays.
    bool CopyAside(std::string_view suffix, std::string& error) const;
    // Removes the temporary files a writer killed mid-write leaves behind; the caller must be the
    // only writer of this file at the time.
    bool RemoveTemporaries(std::string& error) const;

private:
    std::filesystem::path m_Path;
};

}  // namespace Engine
