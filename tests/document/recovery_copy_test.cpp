// Recovery copies on disk: the folder and its mode, what a copy holds and gives back,
// damaged copies, which copies count as left behind, and the writer's order.
#include "document/recovery_copy.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

#include <gtest/gtest.h>

#include "canvas/packed_dib.h"
#include "document/abandoned_copy.h"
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
    RecoveryCopy Copy(int bitCount, long pid, bool alpha = false)
    {
        BITMAPINFOHEADER h = PlainBitmapHeader(13, 5, WORD(bitCount));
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
        doc.m_picture.m_bAlpha = alpha;
        doc.SetPathName("/pictures/holiday photo.jpg");
        doc.m_metadata.exif = {'M', 'M', 0, 42};
        doc.m_metadata.icc = std::vector<BYTE>(300, 9);
        doc.m_metadata.xmp = {'<', 'x', '/', '>'};
        doc.m_saveOptions.quality = bitCount; // any quality from 1 to 100
        doc.m_saveOptions.palette = {{1, 2, 3, 0}, {4, 5, 6, 255}, {7, 8, 9, 128}};
        doc.m_saveOptions.paletteDepth = 2;
        RecoveryCopy copy = SnapshotForRecovery(doc);
        copy.pid = pid;
        return copy;
    }

    TempDir dir;
    CDauberyDoc doc;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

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

TEST_F(RecoveryFolders, ACopyGivesBackThePictureAtItsDepthWithPathTitleMetadataAndSaveOptions)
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
        EXPECT_EQ(restored.m_saveOptions.quality, bitCount);
        ASSERT_EQ(restored.m_saveOptions.palette.size(), 3u);
        EXPECT_EQ(restored.m_saveOptions.palette[2].rgbRed, 9);
        EXPECT_EQ(restored.m_saveOptions.palette[2].rgbReserved, 128);
        EXPECT_EQ(restored.m_saveOptions.paletteDepth, 2);
    }
}

TEST_F(RecoveryFolders, ACopyKeepsAlpha)
{
    const std::string file = dir.Path("copy.recovery");
    const RecoveryCopy copy = Copy(32, 1234, true);
    // Taken in pieces of any length, the copy is the same.
    RecoverySnapshot pieces(doc);
    while (!pieces.Continue(7)) {
    }
    EXPECT_EQ(pieces.Take().dib, copy.dib);
    ASSERT_TRUE(WriteRecoveryCopy(file, copy));
    RecoveryCopy back;
    ASSERT_TRUE(ReadRecoveryCopy(file, back));
    CDauberyDoc restored;
    ASSERT_TRUE(restored.RestoreRecovered(back));
    EXPECT_TRUE(restored.m_picture.HasAlpha());
    EXPECT_EQ(std::vector<BYTE>(restored.m_picture.m_pBits, restored.m_picture.m_pBits + 13 * 5 * 4),
              std::vector<BYTE>(doc.m_picture.m_pBits, doc.m_picture.m_pBits + 13 * 5 * 4));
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

std::vector<std::string> Names(const std::vector<AbandonedCopy>& copies)
{
    std::vector<std::string> names;
    for (const AbandonedCopy& copy : copies)
        names.push_back(copy.Name());
    std::sort(names.begin(), names.end());
    return names;
}

// Whose a copy is, is decided by its lock, which the kernel drops with the process: not
// by whether a process of its number still exists.
TEST_F(RecoveryFolders, OnlyCopiesThatNoLiveProcessHoldsAreLeftBehind)
{
    const std::string folder = RecoveryFolder();
    ASSERT_FALSE(folder.empty());
    // Copies whose writer is this process (alive), its parent and process 1 (alive),
    // but which no one holds: all left behind.
    for (long pid : {long(getpid()), long(getppid()), 1L})
        ASSERT_TRUE(WriteRecoveryCopy(folder + "/" + std::to_string(pid) + "-7.recovery", Copy(24, pid)));
    // Held by a writer of this process, under its own name and another.
    RecoveryWriter own, other;
    own.Write(OwnRecoveryFile(folder), Copy(24, long(getpid())));
    other.Write(folder + "/held.recovery", Copy(8, long(getpid())));
    own.Wait();
    other.Wait();
    // Held by a process that has ended but is not yet reaped: a zombie holds no lock.
    ASSERT_TRUE(WriteRecoveryCopy(folder + "/zombie.recovery", Copy(24, 5)));
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open((folder + "/zombie.recovery").c_str(), O_RDONLY);
        _exit(fd >= 0 && flock(fd, LOCK_EX) == 0 ? 0 : 1);
    }
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0);
    WriteBytes(folder + "/notes.txt", {'x'});
    std::vector<AbandonedCopy> left = AbandonedRecoveryCopies(folder);
    std::vector<std::string> expected{"1-7.recovery", std::to_string(getppid()) + "-7.recovery",
                                      std::to_string(getpid()) + "-7.recovery", "zombie.recovery"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(left), expected);
    waitpid(child, nullptr, 0);
    // While one start has them in hand, another finds none of them.
    const pid_t second = fork();
    if (second == 0)
        _exit(AbandonedRecoveryCopies(folder).empty() ? 0 : 1);
    int status = -1;
    ASSERT_EQ(waitpid(second, &status, 0), second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second start offered a copy in hand";
    left.clear();
    EXPECT_EQ(AbandonedRecoveryCopies(folder).size(), 4u) << "let go, they are left behind again";
}

TEST_F(RecoveryFolders, DamagedCopiesAreSetAsideAndCutOffWritesCleared)
{
    const std::string folder = RecoveryFolder();
    ASSERT_TRUE(WriteRecoveryCopy(folder + "/whole.recovery", Copy(24, 5)));
    const auto plant = [&](const std::string& name) {
        WriteBytes(folder + "/" + name, {'D', 'A'});
        chmod((folder + "/" + name).c_str(), 0600);
    };
    plant("cut.recovery");
    plant("cut.recovery.a1B2c3");
    plant("held.recovery.x9Y8z7");
    const int held = open((folder + "/held.recovery.x9Y8z7").c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_EQ(Names(AbandonedRecoveryCopies(folder)), std::vector<std::string>{"whole.recovery"});
    std::vector<std::string> now;
    for (const auto& entry : fs::directory_iterator(folder))
        now.push_back(entry.path().filename().string());
    std::sort(now.begin(), now.end());
    EXPECT_EQ(
        now, (std::vector<std::string>{"cut.recovery.unreadable", "held.recovery.x9Y8z7", "whole.recovery"}));
    close(held);
}

// A removal is done when it returns, even while a write is under way or waiting, and
// that write is not put in place after it: a kill right after a save leaves no copy.
TEST_F(RecoveryFolders, ARemovalIsDoneAtOnceAndOutrunsTheWriteUnderWay)
{
    const std::string file = dir.Path("own.recovery");
    RecoveryWriter writer;
    writer.Write(file, Copy(24, 5));
    writer.Wait();
    ASSERT_TRUE(writer.LastWriteMade());
    RecoveryCopy big = Copy(24, 5);
    big.dib.resize(std::size_t(64) << 20, 7);
    for (int round = 0; round < 3; ++round) {
        writer.Write(file, big);
        writer.Remove(file);
        EXPECT_FALSE(fs::exists(file)) << round;
        writer.Wait();
        EXPECT_FALSE(fs::exists(file)) << round;
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{}) << "no temporary left";
    }
}

// A copy streamed a slice at a time from the picture is the file a whole copy makes,
// whatever the slices' length and depth; removing it mid-way leaves neither it nor its
// temporary, and records appended after it go to it.
TEST_F(RecoveryFolders, AStreamedCopyIsTheWholeCopyAndARemovalDropsItMidWay)
{
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string whole = dir.Path("whole.recovery");
    const std::string streamed = dir.Path("streamed.recovery");
    const std::vector<BYTE> history = {1, 2, 3, 4, 5};
    for (const auto& [bitCount, alpha, slice] : std::vector<std::tuple<int, bool, std::size_t>>{
             {24, false, 1}, {32, true, 7}, {8, false, 64}, {1, false, 1000}}) {
        RecoveryCopy copy = Copy(bitCount, 77, alpha);
        copy.history = history;
        ASSERT_TRUE(WriteRecoveryCopy(whole, copy));
        RecoverySnapshot snapshot(doc, true);
        RecoveryCopy head = snapshot.Head();
        head.pid = 77;
        RecoveryWriter writer;
        writer.Begin(streamed, head, snapshot.DibBytes());
        for (bool done = false; !done;) {
            std::vector<BYTE> piece;
            done = snapshot.NextSlice(slice, piece);
            writer.Slice(std::move(piece));
        }
        writer.Finish(history);
        writer.Wait();
        EXPECT_TRUE(writer.LastWriteMade());
        EXPECT_EQ(bytes(streamed), bytes(whole)) << bitCount << " in slices of " << slice;
        writer.Append(streamed, {'X'});
        writer.Wait();
        EXPECT_EQ(bytes(streamed).size(), bytes(whole).size() + 1);

        writer.Begin(streamed, head, snapshot.DibBytes() + 100);
        writer.Slice(std::vector<BYTE>(50, 1));
        writer.Remove(streamed);
        writer.Slice(std::vector<BYTE>(50, 1));
        writer.Finish(history);
        writer.Wait();
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"whole.recovery"}) << "no temporary left";
        std::filesystem::remove(whole);
    }
}

TEST_F(RecoveryFolders, AFailedWriteIsNotReportedAsMade)
{
    RecoveryWriter writer;
    writer.Write(dir.Path("missing/own.recovery"), Copy(24, 5));
    writer.Wait();
    EXPECT_FALSE(writer.LastWriteMade());
    writer.Write(dir.Path("own.recovery"), Copy(24, 5));
    writer.Wait();
    EXPECT_TRUE(writer.LastWriteMade());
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
