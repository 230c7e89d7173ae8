/*
 * Carries the new content of a file across a kill in three steps: SealStagedCopy appends a record
 * of the target to the staged file, syncs it and renames it; CopyContent writes the content over
 * the target; RemoveStagedCopy deletes the staged file. A sealed file left behind is recognised by
 * its name, and FinishOne locks it, reads the record and repeats the copy from the start, so it
 * does not matter how far the first one came. Files sealed outside the state folder are noted
 * there by symbolic links named after their device and inode, which FinishStagedCopies follows.
 */
#include "platform/framework/staged_copy.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/framework/path_names.h"
#include "platform/framework/user_folders.h"

namespace {

// A sealed name is these 16 characters and 6 letters or digits, 22 in all, as in
// ".daubery-sealed-a1B2c3"; sizeof counts the closing zero, hence the -1.
constexpr char kSealedPrefix[] = ".daubery-sealed-";
constexpr std::size_t kSealedPrefixLength = sizeof kSealedPrefix - 1;
constexpr std::size_t kRandomLength = 6;
// The state folder's note of a sealed file kept beside its target: a link to it.
constexpr char kNotePrefix[] = "beside-";
// The seal, after the content: the target's path, then its length, the target's
// device and inode, the content's length (64-bit little-endian each) and this.
constexpr char kMagic[] = "DAUBERY-STAGED-1";
constexpr std::size_t kMagicLength = sizeof kMagic - 1;
// 4 * 8 + 16 = 48 bytes. With 1000 bytes of content for "/tmp/a.txt" (10 characters) the path is
// at 1000, the tail at 1010 and the file is 1058 bytes long.
constexpr std::size_t kTailLength = 4 * 8 + kMagicLength;

void PutLe64(unsigned char* at, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t GetLe64(const unsigned char* at)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= std::uint64_t(at[i]) << (8 * i);
    return value;
}

// pread or pwrite, repeated until all `size` bytes are done.
template <typename Byte, typename Call> bool AllAt(Call call, int fd, Byte* bytes, std::size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t n = call(fd, bytes, size, at);
        if (n < 0 && errno == EINTR)
            continue;
        // A pread of 0 is the end of the file, so a range that is not wholly there is a failure,
        // not a short result.
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

bool WriteAllAt(int fd, const void* data, std::size_t size, off_t at)
{
    return AllAt(pwrite, fd, static_cast<const unsigned char*>(data), size, at);
}

bool ReadAllAt(int fd, void* data, std::size_t size, off_t at)
{
    return AllAt(pread, fd, static_cast<unsigned char*>(data), size, at);
}

void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

std::string StateBase()
{
    // Only an absolute folder: a relative $HOME would stage in the working folder.
    std::string base = UserBaseFolder("XDG_STATE_HOME", ".local/state");
    return base.rfind('/', 0) == 0 ? base : std::string();
}

// The state folder when it exists and is the user's own, private.
std::string OwnStateFolder(bool make)
{
    const std::string base = StateBase();
    if (base.empty())
        return {};
    const std::string folder = base + "/daubery/staged";
    if (make) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    // The owner check and the chmod go through this descriptor, so both act on the folder that was
    // opened even if the path changes meanwhile. O_NOFOLLOW refuses a link in the folder's place.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    const bool ours = fstat(fd, &st) == 0 && st.st_uid == geteuid() &&
                      ((st.st_mode & 07777) == 0700 || fchmod(fd, 0700) == 0);
    close(fd);
    return ours ? folder : std::string();
}

// Device and inode stay the same when a file is renamed, so the note's name can be worked out
// again from the sealed file's own stat.
std::string NoteName(const struct stat& staged)
{
    return kNotePrefix + std::to_string(std::uint64_t(staged.st_dev)) + "-" +
           std::to_string(std::uint64_t(staged.st_ino));
}

struct Seal {
    std::string target;
    std::uint64_t device = 0, inode = 0, size = 0;
};

bool ReadSeal(int fd, const struct stat& st, Seal& seal)
{
    const std::uint64_t fileSize = std::uint64_t(st.st_size);
    unsigned char tail[kTailLength];
    if (fileSize < kTailLength || !ReadAllAt(fd, tail, sizeof tail, off_t(fileSize - kTailLength)) ||
        std::memcmp(tail + 32, kMagic, kMagicLength) != 0)
        return false;
    const std::uint64_t pathLength = GetLe64(tail);
    seal.device = GetLe64(tail + 8);
    seal.inode = GetLe64(tail + 16);
    seal.size = GetLe64(tail + 24);
    // Content, path and tail must fill the file exactly. The first two lengths are bounded before
    // they are added, so the sum cannot wrap.
    if (pathLength == 0 || pathLength > 4096 || seal.size > fileSize ||
        seal.size + pathLength + kTailLength != fileSize)
        return false;
    seal.target.resize(std::size_t(pathLength));
    return ReadAllAt(fd, seal.target.data(), seal.target.size(), off_t(seal.size)) && seal.target[0] == '/';
}

// Finishes the sealed file `name` in `folder` unless its saver still holds it: copies it
// over its target when the target is still the file it was made for, and drops it when
// that file is gone. A target that cannot be opened now keeps it for later.
void FinishOne(int folder, const std::string& name, const std::string& stateFolder)
{
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {
    }, named{};
    Seal seal;
    // Only a file the user alone could have made names what is written over.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink != 1 ||
        flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_ino != st.st_ino ||
        named.st_dev != st.st_dev) {
        // Also the way out when the saver holds the lock, or when it removed the file between the
        // open and the lock, which is why the name is looked up again once the lock is held.
        close(fd);
        return;
    }
    bool done = !ReadSeal(fd, st, seal);
    if (!done) {
        const int target = open(seal.target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat now {};
        if (target < 0) {
            done = errno == ENOENT;
        } else if (fstat(target, &now) != 0 || !S_ISREG(now.st_mode) ||
                   std::uint64_t(now.st_dev) != seal.device || std::uint64_t(now.st_ino) != seal.inode) {
            done = true; // another file has its name now
        } else {
            // A failed copy leaves `done` false, so the sealed file stays and a later call tries
            // again.
            done = CopyContent(fd, off_t(seal.size), target) == 0;
        }
        if (target >= 0)
            close(target);
    }
    if (done) {
        // The sealed file goes before its note: after a kill between the two, FinishStagedCopies
        // finds the note's file gone and drops the note.
        unlinkat(folder, name.c_str(), 0);
        if (!stateFolder.empty())
            unlink((stateFolder + "/" + NoteName(st)).c_str());
    }
    // Gives up the lock, held until here so that no other process finishes the same file at the
    // same time.
    close(fd);
}

} // namespace

bool IsStagedCopyName(const std::string& name)
{
    if (name.size() != kSealedPrefixLength + kRandomLength ||
        name.compare(0, kSealedPrefixLength, kSealedPrefix) != 0)
        return false;
    for (std::size_t i = kSealedPrefixLength; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

std::string StagingStateFolder()
{
    return OwnStateFolder(true);
}

// `path` must end in the 6 random characters the sealed name takes over, and the seal is written
// at offset `size`, right behind the content. Everything is synced before the rename, so a file
// that bears the sealed name has its whole content and seal.
int SealStagedCopy(int fd, off_t size, const std::string& target, const struct stat& targetStat,
                   std::string& path)
{
    std::vector<unsigned char> seal(target.begin(), target.end());
    seal.resize(target.size() + kTailLength);
    unsigned char* tail = seal.data() + target.size();
    PutLe64(tail, target.size());
    PutLe64(tail + 8, std::uint64_t(targetStat.st_dev));
    PutLe64(tail + 16, std::uint64_t(targetStat.st_ino));
    PutLe64(tail + 24, std::uint64_t(size));
    std::memcpy(tail + 32, kMagic, kMagicLength);
    if (!WriteAllAt(fd, seal.data(), seal.size(), size) || fsync(fd) != 0)
        return errno ? errno : EIO;
    const std::string folder = FolderOf(path);
    const std::string sealed = folder + "/" + kSealedPrefix + path.substr(path.size() - kRandomLength);
    // With RENAME_NOREPLACE a sealed file that already has this name is not overwritten: the call
    // fails and `path` keeps the old name.
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, sealed.c_str(), RENAME_NOREPLACE) != 0)
        return errno;
    path = sealed;
    SyncFolder(folder);
    // A sealed file beside its target is noted in the state folder, so the next start
    // finds it wherever it is.
    const std::string state = OwnStateFolder(true);
    // A file sealed in the state folder needs no note, since that folder is searched itself.
    // Failing to leave a note does not fail the seal.
    struct stat own {};
    if (!state.empty() && state != folder && fstat(fd, &own) == 0 &&
        symlink(sealed.c_str(), (state + "/" + NoteName(own)).c_str()) == 0)
        SyncFolder(state);
    return 0;
}

int CopyContent(int from, off_t size, int to, bool* touched)
{
    if (touched)
        *touched = false;
    // fallocate refuses a length of 0, hence the test of `size`. KEEP_SIZE reserves the blocks
    // without changing the target's length, so a full disk is reported while the old content is
    // whole.
    if (size > 0 && fallocate(to, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return errno;
    if (touched)
        *touched = true;
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0; at < size;) {
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(off_t(buffer.size()), size - at));
        if (!ReadAllAt(from, buffer.data(), want, at))
            return errno ? errno : EIO;
        if (!WriteAllAt(to, buffer.data(), want, at))
            return errno ? errno : EIO;
        at += off_t(want);
    }
    if (ftruncate(to, size) != 0 || fsync(to) != 0)
        return errno;
    return 0;
}

void RemoveStagedCopy(const std::string& path)
{
    // The stat must come before the unlink below, because the note's name is made from the file's
    // device and inode.
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        const std::string state = OwnStateFolder(false);
        if (!state.empty())
            unlink((state + "/" + NoteName(st)).c_str());
    }
    unlink(path.c_str());
}

void FinishStagedCopiesIn(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const std::string state = OwnStateFolder(false);
    while (const dirent* entry = readdir(dir))
        if (IsStagedCopyName(entry->d_name))
            FinishOne(dirfd(dir), entry->d_name, state);
    closedir(dir);
}

void FinishStagedCopies()
{
    const std::string state = OwnStateFolder(false);
    if (state.empty())
        return;
    FinishStagedCopiesIn(state);
    DIR* dir = opendir(state.c_str());
    if (!dir)
        return;
    // The notes are gathered before any is followed, since finishing a file removes its note from
    // this same folder.
    std::vector<std::string> notes;
    while (const dirent* entry = readdir(dir))
        if (std::strncmp(entry->d_name, kNotePrefix, sizeof kNotePrefix - 1) == 0)
            notes.push_back(state + "/" + entry->d_name);
    closedir(dir);
    for (const std::string& note : notes) {
        std::vector<char> buffer(4097);
        const ssize_t n = readlink(note.c_str(), buffer.data(), buffer.size() - 1);
        // Two notes can lead to one folder: the round for the first finishes both files, and the
        // second note is then already gone.
        if (n <= 0)
            continue;
        const std::string sealed(buffer.data(), std::size_t(n));
        FinishStagedCopiesIn(FolderOf(sealed));
        // Done, or never to be done: a note of a file that is gone goes too.
        struct stat st {};
        if (lstat(sealed.c_str(), &st) != 0 && errno == ENOENT)
            unlink(note.c_str());
    }
}
