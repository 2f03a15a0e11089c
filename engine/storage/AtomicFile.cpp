/*
 * Reads, replaces, copies and removes one file through POSIX calls so that a reader finds a
 * complete version under the file's name. New bytes go to a temporary name, are synced, and then
 * take the real name by rename; the folder is synced last so that the rename itself survives a
 * power loss. Copies are built the same way under their own temporary names. Failures travel up as
 * false or a status plus a message built from errno.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/base/FileSync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <fmt/format.h>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Reads errno when called, so call it right after the failing system call, before a cleanup such
// as unlink() can overwrite the value.
std::string Failure(std::string_view what, const fs::path& path) {
    return fmt::format("cannot {} {}: {}", what, path.string(), std::generic_category().message(errno));
}

// Owns one file descriptor and closes it on every exit path. Copying is deleted because two owners
// would close the same number twice, the second time perhaps hitting an unrelated file.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_Fd(fd) {}
    ~Descriptor() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_Fd; }
    // close() can report a deferred write error, so the writer checks it.
    bool Close() {
        int fd = m_Fd;
        // Given up before close(), so the destructor does not close the number again, even when
        // close() reports an error.
        m_Fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_Fd;
};

// write() may accept fewer bytes than asked, so the view is advanced by what was taken until it is
// empty. An interrupted call (EINTR) is repeated; empty input succeeds at once.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool SyncFolderOf(const fs::path& file, std::string& error) {
    if (FileSync::FolderOf(file)) return true;
    // A bare file name has an empty parent path, which the message shows as ".".
    error = Failure("sync folder", file.parent_path().empty() ? fs::path(".") : file.parent_path());
    return false;
}

bool WriteSynced(const fs::path& path, std::string_view bytes, std::string& error) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        error = Failure("create", path);
        return false;
    }
    // The order matters: the data must be on disk before the caller renames the file into place,
    // or a crash could leave the final name on incomplete contents. If an early step fails, the
    // destructor closes the descriptor.
    if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0 || !fd.Close()) {
        error = Failure("write", path);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

bool Unlink(const fs::path& path, std::string& error) {
    // A name that is already absent counts as removed, so a removal that stopped halfway can
    // simply be repeated.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = Failure("remove", path);
    return false;
}

// SourceMissing is kept apart from Failed because Write() accepts it (a first write has nothing to
// back up) while CopyAside() reports it as an error.
enum class CopyResult { Done, SourceMissing, Failed };

// Makes `to` a complete copy of `from` in one rename; a hard link costs no data copy.
CopyResult CopyInto(const fs::path& from, const fs::path& to, std::string& error) {
    fs::path temp = to;
    temp += ".tmp";
    // link() refuses an existing target, so a leftover temporary has to go first.
    if (!Unlink(temp, error)) return CopyResult::Failed;
    if (::link(from.c_str(), temp.c_str()) != 0) {
        if (errno == ENOENT) return CopyResult::SourceMissing;
        // These four codes mean that a link cannot be made here, though a copy still may work;
        // other errors are final.
        if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != EOPNOTSUPP) {
            error = Failure("link " + from.string() + " to", temp);
            return CopyResult::Failed;
        }
        // A file system without hard links: copy the bytes instead.
        ReadResult read = AtomicFile(from).Read();
        if (read.status == ReadStatus::Missing) return CopyResult::SourceMissing;
        if (read.status == ReadStatus::Failed) {
            error = read.error;
            return CopyResult::Failed;
        }
        if (!WriteSynced(temp, read.bytes, error)) return CopyResult::Failed;
    }
    if (::rename(temp.c_str(), to.c_str()) != 0) {
        error = Failure("rename " + temp.string() + " to", to);
        ::unlink(temp.c_str());
        return CopyResult::Failed;
    }
    return CopyResult::Done;
}

}  // namespace

fs::path AtomicFile::WithSuffix(std::string_view suffix) const {
    fs::path result = m_Path;
    result += std::string(suffix);
    return result;
}

bool AtomicFile::Exists() const {
    struct stat info {};
    return ::stat(m_Path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

ReadResult AtomicFile::Read() const {
    ReadResult result;
    Descriptor fd(::open(m_Path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        // The result starts out as Missing, so an absent file returns without an error text.
        if (errno == ENOENT) return result;
        result.status = ReadStatus::Failed;
        result.error = Failure("open", m_Path);
        return result;
    }
    struct stat info {};
    // The size is just a hint for reserving memory. The loop below reads until end of file, so a
    // failed fstat() or a changed size does no harm.
    if (::fstat(fd.Get(), &info) == 0 && info.st_size > 0) result.bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Failed;
            result.error = Failure("read", m_Path);
            // Drops the part already read, so a failed read does not pass on partial contents.
            result.bytes.clear();
            return result;
        }
        result.bytes.append(buffer, static_cast<size_t>(n));
    }
    result.status = ReadStatus::Ok;
    return result;
}

bool AtomicFile::Write(std::string_view bytes, bool keepBackup, std::string& error) const {
    // After this step the file and its .bak may be the same data on disk under two names. That is
    // why the new bytes go to a separate temporary: truncating the file in place would destroy the
    // backup too. A missing file is no failure here.
    if (keepBackup && CopyInto(m_Path, BackupPath(), error) == CopyResult::Failed) return false;
    fs::path temp = WithSuffix(".tmp");
    if (!WriteSynced(temp, bytes, error)) return false;
    if (::rename(temp.c_str(), m_Path.c_str()) != 0) {
        error = Failure("rename " + temp.string() + " to", m_Path);
        ::unlink(temp.c_str());
        return false;
    }
    return SyncFolderOf(m_Path, error);
}

bool AtomicFile::Remove(std::string& error) const {
    // The chain stops at the first failure, so the file itself stays when its backup could not be
    // removed.
    return Unlink(BackupPath(), error) && Unlink(m_Path, error) && Unlink(WithSuffix(".tmp"), error) &&
           SyncFolderOf(m_Path, error);
}

bool AtomicFile::CopyAside(std::string_view suffix, std::string& error) const {
    CopyResult result = CopyInto(m_Path, WithSuffix(suffix), error);
    if (result == CopyResult::SourceMissing) error = Failure("copy", m_Path);
    return result == CopyResult::Done && SyncFolderOf(m_Path, error);
}

bool AtomicFile::RemoveTemporaries(std::string& error) const {
    // Write's own temporary, and those of the copies CopyInto makes of the file and of its backup.
    for (std::string_view suffix : {".tmp", ".bak.tmp", ".corrupt.tmp", ".bak.corrupt.tmp"})
        if (!Unlink(WithSuffix(suffix), error)) return false;
    return true;
}

}  // namespace Engine
