// Safe saving: the target changes only when everything was written.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/framework/atomic_file.h"
#include "support/temp_dir.h"

namespace {
// Where a save run as the plain user stages what it writes in place: a folder of the
// test's own that anyone may write, since the user's TMPDIR may be closed to others.
std::string g_plainStaging;

// Saves files through AtomicFile in a fresh folder and checks the content, metadata and directory
// entries left behind. An ordinary save goes to a temporary that replaces the target on Commit;
// hard-linked files, and files whose folder forbids replacing, are written in place instead.
// Counting the entries of the folder reveals leftover temporaries. Cases that depend on
// permissions run the save in a child process without privileges, which stages its data in a
// second folder named by g_plainStaging. SetUp must therefore open that folder to everyone before
// a test forks.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.empty());
        ASSERT_FALSE(m_staging.Folder().empty());
        // An explicit chmod is not narrowed by the umask, so the plain user really can write here.
        chmod(m_staging.Folder().c_str(), 0777);
        g_plainStaging = m_staging.Folder();
    }
    void TearDown() override { g_plainStaging.clear(); }
    std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t FilesInFolder()
    {
        // The iterator leaves out "." and ".." but includes hidden files, so temporaries, whose
        // names begin with a dot, are counted. Links and subfolders count as one entry each.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
    TempDir m_dir;
    TempDir m_staging;
    // Must stay declared after m_dir, because members are initialised in the order of declaration.
    std::string folder = m_dir.Folder();
};
} // namespace

TEST_F(AtomicFileTest, CommitReplacesKeepingThePermissions)
{
    std::string target = folder + "/pic.bmp";
    std::ofstream(target) << "old";
    chmod(target.c_str(), 0600);
    AtomicFile f;
    ASSERT_TRUE(f.Open(target));
    ASSERT_TRUE(f.Write("new!", 4));
    EXPECT_EQ(Read(target), "old") << "nothing changes before the commit";
    ASSERT_TRUE(f.Commit());
    EXPECT_EQ(Read(target), "new!");
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(AtomicFileTest, AbandonedOrUncommittedWriteLeavesTheOldFileAndNoTemporary)
{
    std::string target = folder + "/pic.bmp";
    std::ofstream(target) << "old";
    {
        // The inner block destroys the object without a commit, so its cleanup has run before the
        // checks below.
        AtomicFile f;
        ASSERT_TRUE(f.Open(target));
        f.Write("partial", 7);
    }
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(AtomicFileTest, MissingFolderFailsToOpen)
{
    AtomicFile f;
    EXPECT_FALSE(f.Open(folder + "/no/such/pic.bmp"));
    // A commit after a failed open must report failure too, so a caller that checks only the
    // commit still notices.
    EXPECT_FALSE(f.Commit());
}

TEST_F(AtomicFileTest, NewFileAndBareNameInTheWorkingFolder)
{
    // The working folder belongs to the whole process, so it is remembered here and put back
    // before the results are checked.
    std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        AtomicFile f;
        ASSERT_TRUE(f.Open("bare.png"));
        ASSERT_TRUE(f.Write("x", 1));
        ASSERT_TRUE(f.Commit());
    }
    std::filesystem::current_path(cwd);
    EXPECT_EQ(Read(folder + "/bare.png"), "x");
    struct stat st {};
    ASSERT_EQ(stat((folder + "/bare.png").c_str(), &st), 0);
    // umask can only be read by setting it, so the old value goes straight back. With a mask of
    // 022, the new file is expected to have 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

namespace {
constexpr uid_t kNobody = 65534;

// Runs `body` in a child process as a user without privileges (ourselves when we
// already are one) and gives its result.
bool AsPlainUser(const std::function<bool()>& body)
{
    // Dropping privileges cannot be undone, so it happens in a child, and the test process keeps
    // its own rights.
    pid_t child = fork();
    if (child == 0) {
        // The groups go first and the user last: after setuid the process would no longer be
        // allowed to change its groups.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(3);
        if (!g_plainStaging.empty())
            setenv("TMPDIR", g_plainStaging.c_str(), 1);
        // _exit skips the exit handlers and stream flushing inherited from the test process. The
        // result travels as exit code 0 or 1.
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a death by signal and any exit code but 0 all count as false, so callers that
    // expect a refusal negate inside the body and not around this call.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the plain user can get into the folder: not when a parent such as TMPDIR is
// closed to others.
bool PlainUserReaches(const std::string& folder)
{
    return AsPlainUser([&] { return access(folder.c_str(), X_OK) == 0; });
}

uid_t PlainUser()
{
    return geteuid() == 0 ? kNobody : geteuid();
}

bool Save(const std::string& path, const std::string& content)
{
    AtomicFile f;
    // The chain stops at the first failure, and the object then goes away uncommitted.
    return f.Open(path) && f.Write(content.data(), content.size()) && f.Commit();
}

ino_t Inode(const std::string& path)
{
    // Gives 0 when the file cannot be examined. stat follows symbolic links, so a link yields the
    // number of its target.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

TEST_F(AtomicFileTest, SymbolicLinksLeadToTheFileThatIsReplaced)
{
    std::filesystem::create_directory(folder + "/real");
    std::ofstream(folder + "/real/pic.png") << "old";
    // A relative target is resolved from the folder of the link. far.png leads to near.png and
    // that to real/pic.png, so the save has to follow two steps.
    std::filesystem::create_symlink("real/pic.png", folder + "/near.png");
    std::filesystem::create_symlink(folder + "/near.png", folder + "/far.png");
    // Points to a file that does not exist yet; saving must create it and not replace the link.
    std::filesystem::create_symlink("real/later.png", folder + "/dangling.png");

    ASSERT_TRUE(Save(folder + "/far.png", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/far.png"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/near.png"));
    EXPECT_EQ(Read(folder + "/real/pic.png"), "new");
    ASSERT_TRUE(Save(folder + "/dangling.png", "made"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/dangling.png"));
    EXPECT_EQ(Read(folder + "/real/later.png"), "made");
    // The entries are real, near.png, far.png and dangling.png; later.png lies inside real.
    EXPECT_EQ(FilesInFolder(), 4u);
}

TEST_F(AtomicFileTest, ALoopOfLinksIsRefusedWithItsReason)
{
    std::filesystem::create_symlink("b.png", folder + "/a.png");
    std::filesystem::create_symlink("a.png", folder + "/b.png");
    // Here the loop sits in the folder part of the target and not in its last name, and must be
    // reported the same way.
    std::filesystem::create_symlink("a.png/x.png", folder + "/inner.png");
    for (const char* name : {"/a.png", "/inner.png"}) {
        AtomicFile f;
        EXPECT_FALSE(f.Open(folder + name)) << name;
        EXPECT_EQ(f.Error(), ELOOP) << name;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/a.png"));
    EXPECT_EQ(FilesInFolder(), 3u);
}

TEST_F(AtomicFileTest, HardLinksStayLinkedAndSeeTheNewContent)
{
    const std::string a = folder + "/a.bmp", b = folder + "/b.bmp";
    // The old content is longer on purpose: without truncation, its tail would remain after
    // "short".
    std::ofstream(a) << "an old content longer than the new one";
    std::filesystem::create_hard_link(a, b);
    const ino_t inode = Inode(a);
    ASSERT_TRUE(Save(a, "short"));
    // An unchanged inode shows that the file was written in place; a rename would have put a new
    // file under this name and left b.bmp with the old content.
    EXPECT_EQ(Inode(a), inode);
    EXPECT_EQ(Read(b), "short");
    EXPECT_EQ(FilesInFolder(), 2u);
}

// Large writes are handed to the disk slice by slice as they go, both through Write
// and through the stream; the file still arrives whole, in order, in both save paths.
TEST_F(AtomicFileTest, LargeWritesHandedToTheDiskAsTheyGoArriveWhole)
{
    // 17 MiB and 12345 bytes, so the size is no multiple of a round slice and the last piece is a
    // partial one.
    std::vector<char> big((std::size_t{17} << 20) + 12345);
    // i * 7 alone repeats every 256 bytes. Adding i >> 13 shifts the pattern every 8192 bytes, so
    // neighbouring stretches that were swapped or repeated would show.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + (i >> 13));
    const std::string target = folder + "/big.bmp";
    const std::string linked = folder + "/linked.bmp";
    std::ofstream(target) << "old";
    for (const std::string& path : {target, linked}) {
        SCOPED_TRACE(path);
        // The link is made only in the second round. In the first, the target still has a single
        // name and takes the path that replaces it.
        if (path == linked) {
            ASSERT_EQ(link(target.c_str(), linked.c_str()), 0); // written in place
        }
        AtomicFile f;
        ASSERT_TRUE(f.Open(path));
        ASSERT_TRUE(f.Write(big.data(), big.size()));
        // Writes through the stream and through Write must share one position, which the expected
        // ending "tail!" confirms.
        ASSERT_EQ(std::fwrite("tail", 1, 4, f.Stream()), 4u);
        f.StartWriteBack();
        // The second call finds nothing new to hand over and must do no harm.
        f.StartWriteBack();
        ASSERT_TRUE(f.Write("!", 1));
        ASSERT_TRUE(f.Commit());
        const std::string back = Read(path);
        ASSERT_EQ(back.size(), big.size() + 5);
        EXPECT_EQ(back.compare(0, big.size(), big.data(), big.size()), 0);
        EXPECT_EQ(back.substr(big.size()), "tail!");
    }
    AtomicFile unopened;
    // Without an open file the call must simply have no effect.
    unopened.StartWriteBack();
    EXPECT_FALSE(unopened.Commit());
}

// The rename would go around a file's own permission; such a file is refused and
// stays as it was, whoever saves.
TEST_F(AtomicFileTest, FilesTheUserMayNotWriteAreRefused)
{
    // Anyone may create and rename files in this folder, so a refusal can only come from the
    // permissions of the file itself.
    chmod(folder.c_str(), 0777);
    const std::string readOnly = folder + "/read-only.jpg", others = folder + "/others.jpg";
    std::ofstream(readOnly) << "old";
    chmod(readOnly.c_str(), 0444);
    std::ofstream(others) << "theirs";
    chmod(others.c_str(), 0644);
    // Only a privileged user can give a file away. For others the call fails with -1 and the file
    // stays their own, which is why the check with the plain user below runs only as root.
    ASSERT_EQ(chown(others.c_str(), PlainUser() + 1, PlainUser() + 1), geteuid() == 0 ? 0 : -1);
    {
        AtomicFile f;
        EXPECT_FALSE(f.Open(readOnly));
        EXPECT_EQ(f.Error(), EACCES);
        EXPECT_FALSE(f.Commit());
    }
    if (geteuid() == 0) {
        EXPECT_TRUE(AsPlainUser([&] { return !Save(others, "mine") && !Save(readOnly, "mine"); }));
    }
    EXPECT_EQ(Read(readOnly), "old");
    EXPECT_EQ(Read(others), "theirs");
    EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(AtomicFileTest, WritableFileInAFolderWeMayNotWriteIsWrittenInPlace)
{
    const std::string target = folder + "/pic.png";
    std::ofstream(target) << "old";
    ASSERT_EQ(chown(target.c_str(), PlainUser(), PlainUser()), 0);
    // Without write permission on the folder no temporary can be created or renamed there, which
    // leaves writing in place as the only way.
    chmod(folder.c_str(), 0555);
    if (!PlainUserReaches(folder)) {
        // Write permission returns before the test ends, since the folder's entries could not be
        // deleted without it.
        chmod(folder.c_str(), 0700);
        GTEST_SKIP() << "the plain user cannot reach TMPDIR";
    }
    EXPECT_TRUE(AsPlainUser([&] { return Save(target, "new content"); }));
    EXPECT_TRUE(AsPlainUser([&] { return !Save(folder + "/other.png", "x"); })) << "no new file there";
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(Read(target), "new content");
    EXPECT_EQ(FilesInFolder(), 1u);
}

// In a sticky folder such as /tmp another user's file may be writable but not
// replaceable; it is written in place.
TEST_F(AtomicFileTest, AnotherUsersWritableFileInAStickyFolderIsWrittenInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user, which only a privileged user can make";
    const std::string target = folder + "/shared.png";
    std::ofstream(target) << "old";
    chmod(target.c_str(), 0666);
    // With the sticky bit, only root, the file's owner or the folder's owner may rename over an
    // entry, though anyone may write to this file because of its mode 0666.
    chmod(folder.c_str(), 01777);
    if (!PlainUserReaches(folder))
        GTEST_SKIP() << "the plain user cannot reach TMPDIR";
    EXPECT_TRUE(AsPlainUser([&] { return Save(target, "new"); }));
    EXPECT_EQ(Read(target), "new");
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u) << "still the other user's file";
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(AtomicFileTest, ReplacedFileKeepsItsOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a privileged user can save a file that another user owns";
    const std::string target = folder + "/pic.bmp";
    std::ofstream(target) << "old";
    // A temporary made by root would belong to root, so the save has to hand owner and group over
    // to the replacement.
    ASSERT_EQ(chown(target.c_str(), kNobody, kNobody), 0);
    chmod(target.c_str(), 0640);
    ASSERT_TRUE(Save(target, "new"));
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    // The mask 07777 also covers the set-id and sticky bits, so none of them may appear either.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(AtomicFileTest, LongNamesSaveAndTemporaryNamesFitTheLimit)
{
    const std::string ascii(NAME_MAX, 'n');
    std::string wide;
    // Each step adds one character of two bytes. With a NAME_MAX of 255 the loop ends at 127
    // characters, or 254 bytes.
    while (wide.size() + 2 <= NAME_MAX)
        wide += "\xc3\xa9";
    for (const std::string& name : {ascii, wide, std::string("x")}) {
        const std::string pattern = AtomicTemporaryPattern(name);
        EXPECT_LE(pattern.size(), std::size_t(NAME_MAX));
        // The last six characters of the pattern are placeholders; a sample ending takes their
        // place, as in a real temporary.
        EXPECT_TRUE(IsAtomicTemporaryName(pattern.substr(0, pattern.size() - 6) + "a1B2c3"));
        EXPECT_FALSE(IsAtomicTemporaryName(name));
        // Cut between characters: the kept part of the name is whole UTF-8.
        const std::string kept = pattern.substr(1, pattern.find(".daubery-", 1) - 1);
        EXPECT_EQ(kept, name.substr(0, kept.size()));
        EXPECT_EQ(kept.size() % (name == wide ? 2 : 1), 0u);
        ASSERT_TRUE(Save(folder + "/" + name, "x")) << name.size();
        EXPECT_EQ(Read(folder + "/" + name), "x");
    }
    EXPECT_EQ(FilesInFolder(), 3u);
}

// A save killed before its rename leaves its temporary; the next save into the folder
// removes it, but not one that a live save still holds, nor files that are not ours.
TEST_F(AtomicFileTest, NextSaveRemovesTemporariesOfKilledSaves)
{
    // Offset 17 is where the six placeholders begin: one dot, seven characters of "pic.bmp" and
    // nine of ".daubery-".
    const std::string stale = folder + "/" + AtomicTemporaryPattern("pic.bmp").replace(17, 6, "Ab12Cd");
    const std::string held = folder + "/" + AtomicTemporaryPattern("pic.png").replace(17, 6, "Ef34Gh");
    // Hidden and similarly named, but without the program's mark, so the cleanup must pass over
    // it.
    const std::string foreign = folder + "/.pic.bmp.other";
    for (const std::string& name : {stale, held, foreign})
        std::ofstream(name) << "partial";
    // A live save of another process holds its temporary locked.
    int holder = open(held.c_str(), O_RDONLY);
    // The lock belongs to this open of the file. The child inherits the descriptor, but a fresh
    // open during its save still meets the lock as a foreign one.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    pid_t child = fork();
    if (child == 0)
        _exit(Save(folder + "/other.jpg", "x") ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    // Closing the last descriptor releases the lock, so from here on held is an unlocked
    // temporary.
    close(holder);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_TRUE(std::filesystem::exists(foreign));

    // Another user's temporary is theirs to clean up.
    if (geteuid() == 0) {
        // With the lock gone, only the different owner can keep this file from being removed, even
        // though the saver is root.
        ASSERT_EQ(chown(held.c_str(), kNobody, kNobody), 0);
        ASSERT_TRUE(Save(folder + "/other.jpg", "y"));
        EXPECT_TRUE(std::filesystem::exists(held));
    }
}
