// Safe saving: the target changes only when everything was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/framework/atomic_file.h"
#include "support/temp_dir.h"

namespace {
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t FilesInFolder()
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
    TempDir m_dir;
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
    EXPECT_FALSE(f.Commit());
}

TEST_F(AtomicFileTest, NewFileAndBareNameInTheWorkingFolder)
{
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
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}
