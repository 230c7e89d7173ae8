#include "platform/framework/atomic_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/framework/path_names.h"
#include "platform/framework/staged_copy.h"

namespace {

// ".NAME.daubery-XXXXXX": hidden, and recognisable after a killed save.
constexpr char kTempMarker[] = ".daubery-";
// Bytes handed to the disk at a time by a large save.
constexpr std::size_t kWriteBackSlice = std::size_t{8} << 20;
constexpr std::size_t kMarkerLength = sizeof kTempMarker - 1;
constexpr std::size_t kRandomLength = 6;

// Follows symbolic links of the last component; a link to a file that does not exist
// yet leads to where that file will be created. A chain that never ends (a loop) gives
// ELOOP, as the system's own lookup would, rather than the last link it reached.
int ResolveLinks(std::string& path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode))
            return 0;
        std::vector<char> buffer(PATH_MAX + 1);
        ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size() - 1);
        if (n <= 0)
            return n < 0 ? errno : EINVAL;
        std::string link(buffer.data(), static_cast<std::size_t>(n));
        if (link.front() != '/')
            link = FolderPrefixOf(path) + link;
        path = link;
    }
    return ELOOP;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporaries that saves of ours, killed before they finished, left in
// `folder`. A live save holds a lock on its temporary, so only abandoned ones can be
// locked here; the name is checked again after locking, so a file that replaced it
// in the meantime stays.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = dirfd(dir);
    const uid_t me = geteuid();
    while (dirent* entry = readdir(dir)) {
        if (!IsAtomicTemporaryName(entry->d_name))
            continue;
        struct stat named {};
        if (fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != me)
            continue;
        int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat locked {};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &locked) == 0 &&
            fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(locked, named))
            unlinkat(dirFd, entry->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

// A locked temporary beside the target, or -1.
int CreateTemporary(const std::string& folder, const std::string& name, std::string& path)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        path = folder + "/" + AtomicTemporaryPattern(name);
        int fd = mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        // Another save's clean-up may have taken the file between its creation and the
        // lock; then it is made again.
        struct stat mine {
        }, named{};
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &mine) == 0 && lstat(path.c_str(), &named) == 0 &&
            SameFile(mine, named))
            return fd;
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

// An unnamed file to hold the content until it is copied in place.
int CreateStaging(const std::string& folder)
{
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = tmp && *tmp ? tmp : "/tmp";
    fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    std::string path = dir + "/.daubery-staging-XXXXXX";
    fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0)
        unlink(path.c_str());
    return fd;
}

void SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace

bool IsAtomicTemporaryName(const std::string& name)
{
    const std::size_t tail = kMarkerLength + kRandomLength;
    if (name.size() < 2 + tail || name[0] != '.' ||
        name.compare(name.size() - tail, kMarkerLength, kTempMarker) != 0)
        return false;
    for (std::size_t i = name.size() - kRandomLength; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c))
            return false;
    }
    return true;
}

std::string AtomicTemporaryPattern(const std::string& fileName)
{
    const std::size_t room = NAME_MAX - 1 - kMarkerLength - kRandomLength;
    std::size_t length = std::min(fileName.size(), room);
    // A name cut short is cut between characters, not inside one.
    while (length > 0 && length < fileName.size() &&
           (static_cast<unsigned char>(fileName[length]) & 0xC0) == 0x80)
        --length;
    std::string pattern(1, '.');
    pattern.append(fileName, 0, length).append(kTempMarker).append(kRandomLength, 'X');
    return pattern;
}

AtomicFile::~AtomicFile()
{
    Abandon();
}

bool AtomicFile::Fail(int error)
{
    if (!m_error)
        m_error = error ? error : EIO;
    m_failed = true;
    return false;
}

bool AtomicFile::Open(const std::string& target)
{
    Abandon();
    m_error = 0;
    m_failed = false;
    m_writeBackEnd = 0;
    m_droppedEnd = 0;
    m_target = target;
    if (const int error = ResolveLinks(m_target))
        return Fail(error);
    const std::string folder = FolderOf(m_target);
    const std::string name = FileNameOf(m_target);
    if (name.empty())
        return Fail(EISDIR);

    struct stat old {};
    const bool exists = stat(m_target.c_str(), &old) == 0;
    // Only a file that is not there yet may be made; any other failure is the answer.
    if (!exists && errno != ENOENT)
        return Fail(errno);
    if (exists) {
        if (!S_ISREG(old.st_mode))
            return Fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        // A read-only file stays read-only even for a user who could override it.
        if ((old.st_mode & 0222) == 0)
            return Fail(EACCES);
        // The system's own reason: a read-only mount is not a permission.
        if (access(m_target.c_str(), W_OK) != 0)
            return Fail(errno);
    }
    RemoveStaleTemporaries(folder);
    FinishStagedCopiesIn(folder);

    int fd = -1;
    if (!exists || old.st_nlink <= 1) {
        fd = CreateTemporary(folder, name, m_temp);
        if (fd < 0) {
            const int error = errno;
            m_temp.clear();
            // A writable file in a folder we may not write is still written, in place.
            if (!exists || (error != EACCES && error != EPERM))
                return Fail(error);
        }
    }
    if (fd < 0) {
        m_targetFd = open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
        if (m_targetFd < 0)
            return Fail(errno);
        // A named file, beside the target where its folder takes one, so that a copy
        // cut off by a kill can be finished; an unnamed one only when neither place
        // takes a file.
        fd = CreateTemporary(folder, name, m_temp);
        if (const std::string state = fd < 0 ? StagingStateFolder() : std::string(); !state.empty()) {
            RemoveStaleTemporaries(state);
            fd = CreateTemporary(state, name, m_temp);
        }
        if (fd < 0) {
            m_temp.clear();
            fd = CreateStaging(folder);
        }
        if (fd < 0) {
            const int error = errno;
            close(m_targetFd);
            m_targetFd = -1;
            return Fail(error);
        }
    }
    m_stream = fdopen(fd, m_targetFd >= 0 ? "w+b" : "wb");
    if (!m_stream) {
        const int error = errno;
        close(fd);
        Abandon();
        return Fail(error);
    }
    return true;
}

bool AtomicFile::Write(const void* data, std::size_t size)
{
    if (!m_stream || m_failed)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const std::size_t slice = std::min(size, kWriteBackSlice);
        if (std::fwrite(bytes, 1, slice, m_stream) != slice)
            return Fail(errno);
        bytes += slice;
        size -= slice;
        if (slice == kWriteBackSlice)
            StartWriteBack();
    }
    return true;
}

void AtomicFile::StartWriteBack()
{
    // An error here shows again, and is reported, at Commit.
    if (!m_stream || m_failed || std::fflush(m_stream) != 0)
        return;
    const int fd = fileno(m_stream);
    const off_t end = lseek(fd, 0, SEEK_CUR);
    if (end < 0 || end <= m_writeBackEnd)
        return;
    // Started, not waited for: the writer goes on while the disk catches up.
    sync_file_range(fd, m_writeBackEnd, end - m_writeBackEnd, SYNC_FILE_RANGE_WRITE);
    m_writeBackEnd = end;
    // Slices well behind the writer are on the disk by now; their pages are given back
    // so the next slices reuse them. Without this a big save needs as much fresh memory
    // as the file, which on a virtual machine can cost several times the disk's time. A
    // staged file is kept: it is read back to be copied in place.
    const off_t behind = static_cast<off_t>(2 * kWriteBackSlice);
    if (m_targetFd >= 0 || end - m_droppedEnd < behind + static_cast<off_t>(kWriteBackSlice))
        return;
    const off_t upTo = end - behind;
    if (sync_file_range(fd, m_droppedEnd, upTo - m_droppedEnd,
                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) ==
        0)
        posix_fadvise(fd, m_droppedEnd, upTo - m_droppedEnd, POSIX_FADV_DONTNEED);
    m_droppedEnd = upTo;
}

// Copies the staged content over the target. The staged file is sealed first, so from
// then on a kill leaves what the next save or start needs to finish the copy.
bool AtomicFile::CopyInPlace()
{
    const int from = fileno(m_stream);
    const off_t size = lseek(from, 0, SEEK_END);
    struct stat target {};
    if (size < 0 || fstat(m_targetFd, &target) != 0)
        return Fail(errno);
    if (!m_temp.empty()) {
        if (const int error = SealStagedCopy(from, size, m_target, target, m_temp))
            return Fail(error);
    }
    bool touched = false;
    if (const int error = CopyContent(from, size, m_targetFd, &touched)) {
        // A target already written into is neither file: the sealed file stays for
        // the next save or start to finish. One never touched keeps its old content.
        if (!touched && !m_temp.empty())
            RemoveStagedCopy(m_temp);
        m_temp.clear();
        return Fail(error);
    }
    if (!m_temp.empty())
        RemoveStagedCopy(m_temp);
    m_temp.clear();
    return true;
}

bool AtomicFile::Commit()
{
    if (!m_stream) {
        Abandon();
        return Fail(m_error ? m_error : EBADF);
    }
    bool ok = !m_failed;
    if (ok && (std::fflush(m_stream) != 0 || std::ferror(m_stream)))
        ok = Fail(errno);
    if (ok && fsync(fileno(m_stream)) != 0)
        ok = Fail(errno);

    if (ok && m_targetFd >= 0) {
        ok = CopyInPlace();
        Abandon();
        return ok;
    }
    // The new file takes the old one's mode and, where we may set it, its owner; a new
    // file gets the usual mode rather than mkstemp's private one.
    if (ok) {
        const int fd = fileno(m_stream);
        struct stat old {};
        if (stat(m_target.c_str(), &old) == 0) {
            if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
                fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
                // Not ours to give away: the file becomes the saver's own.
            }
            fchmod(fd, old.st_mode & 07777);
        } else {
            mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0666 & ~mask);
        }
    }
    // Renamed while still open, so the lock keeps other saves' clean-up off it. A
    // sticky folder lets us write another user's file but not replace it: then the
    // content goes in place.
    if (ok && std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        if ((error == EPERM || error == EACCES) &&
            (m_targetFd = open(m_target.c_str(), O_WRONLY | O_CLOEXEC)) >= 0) {
            ok = CopyInPlace();
            Abandon();
            return ok;
        }
        ok = Fail(error);
    }
    if (!ok) {
        Abandon();
        return false;
    }
    m_temp.clear();
    std::fclose(m_stream);
    m_stream = nullptr;
    SyncFolder(FolderOf(m_target));
    return true;
}

void AtomicFile::Abandon()
{
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (m_targetFd >= 0) {
        close(m_targetFd);
        m_targetFd = -1;
    }
    if (!m_temp.empty()) {
        unlink(m_temp.c_str());
        m_temp.clear();
    }
}
