// Recovery copies on disk: the folder and its mode, what a copy holds and gives back,
// damaged copies, which copies count as left behind, and the writer's order.
#include "document/recovery_copy.h"

#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "canvas/packed_dib.h"
#include "document/daubery_doc.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Points HOME and XDG_STATE_HOME at a fresh folder for the test's length.
class RecoveryFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_STATE_HOME"}) {
            const char* v = std::getenv(name);
            m_saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        setenv("HOME", dir.Path("").c_str(), 1);
        unsetenv("XDG_STATE_HOME");
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // A copy of a small picture of the given depth, as the document would make it.
    RecoveryCopy Copy(int bitCount, long pid)
    {
        BITMAPINFOHEADER h{};
        h.biSize = 40;
        h.biWidth = 13;
        h.biHeight = 5;
        h.biPlanes = 1;
        h.biBitCount = WORD(bitCount);
        EXPECT_TRUE(doc.m_picture.CreateFromInfo(&h, nullptr, nullptr));
        std::mt19937 random{unsigned(bitCount)};
        for (std::size_t i = 0; i < doc.m_picture.RowBytes(); ++i)
            doc.m_picture.m_pBits[i] = BYTE(random());
        if (bitCount <= 8) {
            RGBQUAD table[256];
            for (int i = 0; i < 256; ++i)
                table[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 3), 0};
            doc.m_picture.ReplaceColorTable(1 << bitCount, table);
        }
        doc.SetPathName("/pictures/holiday photo.jpg");
        doc.m_metadata.exif = {'M', 'M', 0, 42};
        doc.m_metadata.icc = std::vector<BYTE>(300, 9);
        doc.m_metadata.xmp = {'<', 'x', '/', '>'};
        RecoveryCopy copy = SnapshotForRecovery(doc);
        copy.pid = pid;
        return copy;
    }

    TempDir dir;
    CDauberyDoc doc;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// A process number that no process has any more.
long EndedPid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return long(child);
}

TEST_F(RecoveryFolders, TheFolderIsPrivateUnderTheStateHome)
{
    const std::string folder = RecoveryFolder();
    EXPECT_EQ(folder, dir.Path(".local/state/daubery/recovery"));
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    setenv("XDG_STATE_HOME", dir.Path("state").c_str(), 1);
    EXPECT_EQ(RecoveryFolder(), dir.Path("state/daubery/recovery"));
    // A relative XDG_STATE_HOME is not to be used.
    setenv("XDG_STATE_HOME", "relative", 1);
    EXPECT_EQ(RecoveryFolder(), dir.Path(".local/state/daubery/recovery"));
}

TEST_F(RecoveryFolders, ACopyGivesBackThePictureAtItsDepthWithPathTitleAndMetadata)
{
    for (int bitCount : {1, 4, 8, 24, 32}) {
        const RecoveryCopy copy = Copy(bitCount, 1234);
        const std::string file = dir.Path("copy.recovery");
        ASSERT_TRUE(WriteRecoveryCopy(file, copy));
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0u) << "only the user may read it";

        RecoveryCopy back;
        ASSERT_TRUE(ReadRecoveryCopy(file, back)) << bitCount;
        EXPECT_EQ(back.pid, 1234);
        EXPECT_EQ(back.started, copy.started);
        CDauberyDoc restored;
        ASSERT_TRUE(restored.RestoreRecovered(back));
        EXPECT_EQ(restored.m_picture.BitCount(), bitCount);
        EXPECT_EQ(MakePackedDib(restored.m_picture), MakePackedDib(doc.m_picture)) << bitCount;
        EXPECT_EQ(restored.GetPathName(), "/pictures/holiday photo.jpg");
        EXPECT_EQ(restored.GetTitle(), "holiday photo.jpg");
        EXPECT_TRUE(restored.IsModified());
        EXPECT_FALSE(restored.CanUndo());
        EXPECT_EQ(restored.m_metadata.exif, doc.m_metadata.exif);
        EXPECT_TRUE(restored.m_metadata.icc == doc.m_metadata.icc);
        EXPECT_EQ(restored.m_metadata.xmp, doc.m_metadata.xmp);
    }
}

TEST_F(RecoveryFolders, ADamagedCopyIsRefused)
{
    const std::string file = dir.Path("copy.recovery");
    ASSERT_TRUE(WriteRecoveryCopy(file, Copy(24, 99)));
    const std::vector<unsigned char> whole = ReadBytes(file);
    RecoveryCopy back;
    // Cut anywhere, and a length that runs past the end.
    for (std::size_t size : {std::size_t(0), std::size_t(10), std::size_t(19), std::size_t(40),
                             whole.size() / 2, whole.size() - 1}) {
        WriteBytes(file, std::vector<unsigned char>(whole.begin(), whole.begin() + std::ptrdiff_t(size)));
        EXPECT_FALSE(ReadRecoveryCopy(file, back)) << size;
    }
    std::vector<unsigned char> lying = whole;
    lying[19 + 4 + 7] = 0x7F;
    WriteBytes(file, lying);
    EXPECT_FALSE(ReadRecoveryCopy(file, back));
    // A picture block that does not hold what its header claims is not taken.
    RecoveryCopy shortPicture = Copy(24, 99);
    shortPicture.dib.resize(shortPicture.dib.size() - 1);
    ASSERT_TRUE(WriteRecoveryCopy(file, shortPicture));
    ASSERT_TRUE(ReadRecoveryCopy(file, back));
    EXPECT_FALSE(doc.RestoreRecovered(back));
    EXPECT_FALSE(doc.m_picture.IsEmpty()) << "the picture in hand stays";
}

TEST_F(RecoveryFolders, OnlyCopiesOfEndedProcessesAreLeftBehind)
{
    const std::string folder = RecoveryFolder();
    ASSERT_FALSE(folder.empty());
    const long ended = EndedPid();
    const long parent = long(getppid());
    RecoveryCopy reused = Copy(24, parent);
    reused.started += 1;
    ASSERT_TRUE(WriteRecoveryCopy(folder + "/" + std::to_string(ended) + ".recovery", Copy(24, ended)));
    ASSERT_TRUE(WriteRecoveryCopy(OwnRecoveryFile(folder), Copy(24, long(getpid()))));
    // A copy that says nothing of its start time counts as the running process's.
    RecoveryCopy running = Copy(24, 1);
    running.started = 0;
    ASSERT_TRUE(WriteRecoveryCopy(folder + "/1.recovery", running));
    // The parent's number with another start time: a process of that number has since
    // taken the place of the writer.
    ASSERT_TRUE(WriteRecoveryCopy(folder + "/" + std::to_string(parent) + ".recovery", reused));
    // This process's number with another start time: a process before this one that was
    // given the same number.
    RecoveryCopy earlier = Copy(24, long(getpid()));
    earlier.started = 1;
    ASSERT_TRUE(WriteRecoveryCopy(folder + "/" + std::to_string(getpid()) + "-1.recovery", earlier));
    WriteBytes(folder + "/notes.txt", {'x'});
    const std::vector<std::string> left = AbandonedRecoveryCopies(folder);
    EXPECT_EQ(left.size(), 3u);
    EXPECT_NE(std::find(left.begin(), left.end(), folder + "/" + std::to_string(ended) + ".recovery"),
              left.end());
    EXPECT_NE(std::find(left.begin(), left.end(), folder + "/" + std::to_string(parent) + ".recovery"),
              left.end());

    // A file of an ended process that is not a whole copy is cleared away, and so is
    // the temporary file of a write it did not finish.
    WriteBytes(folder + "/" + std::to_string(EndedPid()) + ".recovery", {'D', 'A'});
    WriteBytes(folder + "/" + std::to_string(ended) + ".recovery.a1B2c3", {'D', 'A'});
    EXPECT_EQ(AbandonedRecoveryCopies(folder).size(), 3u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 6);
}

TEST_F(RecoveryFolders, TheWriterKeepsTheOrderOfRequests)
{
    const std::string file = dir.Path("own.recovery");
    RecoveryWriter writer;
    writer.Write(file, Copy(24, 5));
    writer.Wait();
    EXPECT_TRUE(fs::exists(file));
    writer.Write(file, Copy(8, 5));
    writer.Remove(file);
    writer.Wait();
    EXPECT_FALSE(fs::exists(file));
    writer.Remove(file);
    writer.Write(file, Copy(4, 5));
    writer.Wait();
    RecoveryCopy back;
    ASSERT_TRUE(ReadRecoveryCopy(file, back));
    EXPECT_TRUE(back.dib == Copy(4, 5).dib);
    // The last request is done before the writer ends.
    {
        RecoveryWriter last;
        last.Remove(file);
    }
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
