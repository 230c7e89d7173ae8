// Finishing copies in place that a kill cut off: a sealed staged file is copied over the
// target it names, by the next save into its folder or the next start, but only when it
// is the user's own, no one still holds it, and the target is still the file it was made
// for.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/framework/atomic_file.h"
#include "platform/framework/staged_copy.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StagedCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* v = std::getenv("XDG_STATE_HOME");
        m_savedState = v ? std::optional<std::string>(v) : std::nullopt;
        setenv("XDG_STATE_HOME", state.Folder().c_str(), 1);
        target = dir.Path("pic.bmp");
        std::ofstream(target) << "old content";
        fs::create_hard_link(target, dir.Path("link.bmp"));
    }
    void TearDown() override
    {
        if (m_savedState)
            setenv("XDG_STATE_HOME", m_savedState->c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
    }

    // A staged file sealed for `target` with `content`, as a save does before it copies;
    // the target then half written, as a kill in the copy leaves it. Gives the sealed
    // file's path; `held` keeps it open and locked, as a live saver does.
    std::string Interrupted(const std::string& content, int* held = nullptr, std::string folder = "")
    {
        std::string path = (folder.empty() ? dir.Folder() : folder) + "/.pic.bmp.daubery-a1b2c3";
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, content.data(), content.size()), ssize_t(content.size()));
        struct stat st {};
        EXPECT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(SealStagedCopy(fd, off_t(content.size()), target, st, path), 0);
        EXPECT_TRUE(IsStagedCopyName(fs::path(path).filename().string()));
        std::ofstream(target, std::ios::in | std::ios::out | std::ios::binary) << "NEW";
        if (held) {
            EXPECT_EQ(flock(fd, LOCK_EX), 0);
            *held = fd;
        } else {
            close(fd);
        }
        return path;
    }

    TempDir dir, state;
    std::string target;

private:
    std::optional<std::string> m_savedState;
};

TEST_F(StagedCopy, TheNextSaveIntoTheFolderOrTheNextStartFinishesTheCopy)
{
    for (bool atStart : {false, true}) {
        SCOPED_TRACE(atStart ? "at start" : "at the next save");
        std::ofstream(target) << "old content";
        const std::string sealed = Interrupted("the new content, longer");
        ASSERT_EQ(Read(target), "NEW content") << "neither file";
        if (atStart) {
            FinishStagedCopies();
        } else {
            AtomicFile other;
            ASSERT_TRUE(other.Open(dir.Path("other.png")));
        }
        EXPECT_EQ(Read(target), "the new content, longer");
        EXPECT_EQ(Read(dir.Path("link.bmp")), "the new content, longer");
        EXPECT_FALSE(fs::exists(sealed));
        EXPECT_TRUE(fs::is_empty(state.Path("daubery/staged"))) << "its note is gone too";
    }
}

// Where the target's folder takes no new file the sealed file is in the state folder.
TEST_F(StagedCopy, TheNextStartFinishesACopyStagedInTheStateFolder)
{
    const std::string staging = StagingStateFolder();
    ASSERT_EQ(staging, state.Path("daubery/staged"));
    Interrupted("staged away", nullptr, staging);
    FinishStagedCopies();
    EXPECT_EQ(Read(dir.Path("link.bmp")), "staged away");
    EXPECT_TRUE(fs::is_empty(staging));
}

TEST_F(StagedCopy, ACopyStillHeldOrNotTheUsersOrForAReplacedFileIsNotCopied)
{
    int held = -1;
    std::string sealed = Interrupted("new", &held);
    FinishStagedCopiesIn(dir.Folder());
    EXPECT_EQ(Read(target), "NEW content") << "its saver is still at it";
    EXPECT_TRUE(fs::exists(sealed));
    close(held);

    // The name now belongs to another file: the sealed one is dropped, the file kept.
    fs::remove(target);
    std::ofstream(target) << "someone else's";
    FinishStagedCopiesIn(dir.Folder());
    EXPECT_EQ(Read(target), "someone else's");
    EXPECT_FALSE(fs::exists(sealed));

    if (geteuid() == 0) {
        fs::remove(target);
        std::ofstream(target) << "old content";
        sealed = Interrupted("planted");
        ASSERT_EQ(chown(sealed.c_str(), 65534, 65534), 0);
        FinishStagedCopies();
        FinishStagedCopiesIn(dir.Folder());
        EXPECT_EQ(Read(target), "NEW content") << "another user's file is never copied";
        EXPECT_TRUE(fs::exists(sealed));
    }
}

} // namespace
