#include "document/abandoned_copy.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "document/recovery_copy.h"
#include "platform/framework/path_names.h"

namespace {

constexpr char kSuffix[] = ".recovery";
constexpr std::size_t kSuffixLength = sizeof kSuffix - 1;
// mkstemp's part of a temporary's name, after NAME.recovery.
constexpr std::size_t kRandomLength = 6;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Only the user could have made it: another user's file, a file another user may
// write, a second name of a file (a hard link planted from elsewhere) are not.
bool Trusted(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 07777) == 0600 && st.st_nlink == 1;
}

bool IsTemporary(const std::string& name)
{
    const std::size_t at = name.rfind(std::string(kSuffix) + ".");
    return at != std::string::npos && at > 0 && name.size() == at + kSuffixLength + 1 + kRandomLength;
}

// Opens `name` without following a link or waiting on a pipe, and takes its lock when
// no one holds it. -1 for a file that is not trusted, is held, or was replaced while
// it was being locked.
int OpenUnheld(int folder, const std::string& name, struct stat& st)
{
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat named {};
    if (fstat(fd, &st) == 0 && Trusted(st) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, named))
        return fd;
    close(fd);
    return -1;
}

} // namespace

AbandonedCopy::AbandonedCopy(int folder, std::string name, int fd)
    : m_folder(dup(folder)), m_name(std::move(name)), m_fd(fd)
{
}

AbandonedCopy::AbandonedCopy(AbandonedCopy&& other) noexcept
    : m_folder(std::exchange(other.m_folder, -1)), m_name(std::move(other.m_name)),
      m_fd(std::exchange(other.m_fd, -1))
{
}

AbandonedCopy::~AbandonedCopy()
{
    if (m_fd >= 0)
        close(m_fd);
    if (m_folder >= 0)
        close(m_folder);
}

bool AbandonedCopy::Read(RecoveryCopy& copy, bool headOnly) const
{
    return m_fd >= 0 && ReadRecoveryCopy(m_fd, copy, headOnly);
}

void AbandonedCopy::Remove()
{
    if (m_folder >= 0)
        unlinkat(m_folder, m_name.c_str(), 0);
}

void AbandonedCopy::SetAside()
{
    if (m_folder >= 0)
        renameat(m_folder, m_name.c_str(), m_folder, (m_name + ".unreadable").c_str());
}

std::vector<AbandonedCopy> AbandonedRecoveryCopies(const std::string& folder)
{
    std::vector<AbandonedCopy> copies;
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return copies;
    struct stat st {};
    DIR* dir = nullptr;
    // A folder others could write may hold anything: nothing in it is read.
    if (fstat(dirFd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 07777) != 0700 ||
        !(dir = fdopendir(dup(dirFd)))) {
        close(dirFd);
        return copies;
    }
    const std::string own = OwnRecoveryFile(folder);
    const std::string ownName = FileNameOf(own);
    std::vector<AbandonedCopy> found;
    std::vector<std::pair<struct timespec, std::size_t>> times;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == ownName)
            continue;
        if (IsTemporary(name)) {
            // A write that was cut off by the end of its process; a live writer holds
            // its temporary locked.
            const int fd = OpenUnheld(dirFd, name, st);
            if (fd >= 0) {
                unlinkat(dirFd, name.c_str(), 0);
                close(fd);
            }
            continue;
        }
        if (name.size() <= kSuffixLength || !name.ends_with(kSuffix))
            continue;
        const int fd = OpenUnheld(dirFd, name, st);
        if (fd < 0)
            continue;
        AbandonedCopy copy(dirFd, name, fd);
        RecoveryCopy head;
        if (!copy.Read(head, true)) {
            copy.SetAside();
            continue;
        }
        times.emplace_back(st.st_mtim, found.size());
        found.push_back(std::move(copy));
    }
    closedir(dir);
    close(dirFd);
    std::stable_sort(times.begin(), times.end(), [](const auto& a, const auto& b) {
        return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec > b.first.tv_sec
                                                : a.first.tv_nsec > b.first.tv_nsec;
    });
    for (const auto& [time, index] : times)
        copies.push_back(std::move(found[index]));
    return copies;
}

bool PathIsTheUsers(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    const uid_t me = geteuid();
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) && st.st_uid == me && access(path.c_str(), W_OK) == 0;
    // A name still to be made: in a folder of the user's, and not a link leading away.
    if (errno != ENOENT || lstat(path.c_str(), &st) == 0)
        return false;
    const std::string folder = FolderOf(path);
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == me &&
           access(folder.c_str(), W_OK) == 0;
}
