// The history kept in a recovery copy: written whole with the picture, then each change
// appended as it happens; read back after a crash, Undo and Redo walk the same states
// as before it, and a record cut short by the crash costs only that record.
#include "document/history_journal.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include <gtest/gtest.h>

#include "document/daubery_doc.h"
#include "document/recovery_copy.h"
#include "support/temp_dir.h"

namespace {

std::vector<BYTE> Rows(const CDIBSectionLite& picture)
{
    return std::vector<BYTE>(picture.m_pBits, picture.m_pBits + picture.RowBytes());
}

class HistoryJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BITMAPINFOHEADER h{};
        h.biSize = 40;
        h.biWidth = 150; // neither side a multiple of the tile
        h.biHeight = 100;
        h.biPlanes = 1;
        h.biBitCount = 24;
        ASSERT_TRUE(doc.m_picture.CreateFromInfo(&h, nullptr, nullptr));
        for (std::size_t i = 0; i < doc.m_picture.RowBytes(); ++i)
            doc.m_picture.m_pBits[i] = BYTE(random());
        doc.m_history.KeepJournal(true);
    }
    // One change of a random rectangle of pixels, as a tool makes it.
    void Stroke()
    {
        const int x = int(random() % 140), y = int(random() % 90);
        doc.BeginChange();
        doc.WillChange(RECT{x, y, x + 10, y + 10});
        for (int j = y; j < y + 10; ++j)
            for (int i = x; i < x + 10; ++i)
                doc.m_picture.WritePixel(i, j, RGB(random() & 0xFF, random() & 0xFF, random() & 0xFF));
        doc.EndChange();
    }
    // Both documents undo, then redo, in step, each state the same byte for byte.
    void ExpectSameWalk(CDauberyDoc& other)
    {
        ASSERT_EQ(Rows(other.m_picture), Rows(doc.m_picture));
        ASSERT_EQ(other.m_history.UndoCount(), doc.m_history.UndoCount());
        ASSERT_EQ(other.m_history.RedoCount(), doc.m_history.RedoCount());
        int undone = 0;
        while (doc.CanUndo()) {
            doc.OnEditUndo();
            other.OnEditUndo();
            ++undone;
            ASSERT_EQ(other.m_picture.Width(), doc.m_picture.Width()) << "undo " << undone;
            ASSERT_TRUE(Rows(other.m_picture) == Rows(doc.m_picture)) << "undo " << undone;
        }
        EXPECT_FALSE(other.CanUndo());
        while (doc.CanRedo()) {
            doc.OnEditRedo();
            other.OnEditRedo();
            ASSERT_TRUE(Rows(other.m_picture) == Rows(doc.m_picture)) << "redo";
        }
        EXPECT_FALSE(other.CanRedo());
    }

    std::mt19937 random{23};
    CDauberyDoc doc;
    TempDir dir;
};

} // namespace

TEST_F(HistoryJournalTest, ACopyWrittenWholeThenAppendedToGivesBackTheHistory)
{
    Stroke();
    Stroke();
    doc.ApplyFlip(true);
    doc.OnEditUndo();
    // Written whole: the picture and the history as it stands, one step to redo.
    RecoveryCopy copy = SnapshotForRecovery(doc);
    copy.history = HistoryJournal::Save(doc.m_history);
    doc.m_history.DropJournal();
    const std::string file = dir.Path("copy.recovery");
    RecoveryWriter writer;
    writer.Write(file, copy);
    // Then each change appended: strokes, a flip, Undo and Redo, a stroke that drops
    // what could be redone.
    auto append = [&] {
        std::vector<BYTE> records;
        ASSERT_TRUE(doc.m_history.TakeJournal(records));
        writer.Append(file, std::move(records));
    };
    Stroke();
    append();
    doc.ApplyFlip(false);
    Stroke();
    append();
    doc.OnEditUndo();
    doc.OnEditUndo();
    doc.OnEditRedo();
    append();
    Stroke();
    append();
    writer.Wait();
    ASSERT_TRUE(writer.LastWriteMade());

    RecoveryCopy read;
    ASSERT_TRUE(ReadRecoveryCopy(file, read));
    EXPECT_EQ(read.journal.size(), 8u) << "HIST, then STEP FLIP STEP UNDO UNDO REDO STEP";
    CDauberyDoc recovered;
    ASSERT_TRUE(recovered.RestoreRecovered(read));
    ExpectSameWalk(recovered);
}

TEST_F(HistoryJournalTest, ARecordCutShortByTheCrashEndsTheHistoryBeforeIt)
{
    Stroke();
    RecoveryCopy copy = SnapshotForRecovery(doc);
    copy.history = HistoryJournal::Save(doc.m_history);
    doc.m_history.DropJournal();
    const std::string file = dir.Path("copy.recovery");
    ASSERT_TRUE(WriteRecoveryCopy(file, copy));
    Stroke();
    const std::vector<BYTE> before = Rows(doc.m_picture);
    Stroke();
    std::vector<BYTE> records;
    ASSERT_TRUE(doc.m_history.TakeJournal(records));
    RecoveryWriter writer;
    // The writer appends only to the copy it put in place.
    writer.Write(file, copy);
    writer.Append(file, records);
    writer.Wait();
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 5);

    RecoveryCopy read;
    ASSERT_TRUE(ReadRecoveryCopy(file, read)) << "the picture and the records before the cut stand";
    CDauberyDoc recovered;
    ASSERT_TRUE(recovered.RestoreRecovered(read));
    EXPECT_TRUE(Rows(recovered.m_picture) == before);
    EXPECT_EQ(recovered.m_history.UndoCount(), 2u);
    recovered.OnEditUndo();
    recovered.OnEditUndo();
    EXPECT_FALSE(recovered.CanUndo());
}

TEST_F(HistoryJournalTest, ACopyWithoutHistoryStillOpens)
{
    // As every copy written before the history was kept: the picture alone.
    Stroke();
    const RecoveryCopy copy = SnapshotForRecovery(doc);
    const std::string file = dir.Path("old.recovery");
    ASSERT_TRUE(WriteRecoveryCopy(file, copy));
    RecoveryCopy read;
    ASSERT_TRUE(ReadRecoveryCopy(file, read));
    EXPECT_TRUE(read.journal.empty());
    CDauberyDoc recovered;
    ASSERT_TRUE(recovered.RestoreRecovered(read));
    EXPECT_TRUE(Rows(recovered.m_picture) == Rows(doc.m_picture));
    EXPECT_FALSE(recovered.CanUndo());
    EXPECT_TRUE(recovered.IsModified());
}

TEST_F(HistoryJournalTest, ChangesARecordCannotTellAskForTheCopyWhole)
{
    std::vector<BYTE> records;
    doc.m_history.DropJournal();
    Stroke();
    EXPECT_TRUE(doc.m_history.TakeJournal(records));
    EXPECT_FALSE(records.empty());
    doc.ApplyResize(40, 30, false);
    records.clear();
    EXPECT_FALSE(doc.m_history.TakeJournal(records)) << "a new size";
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(doc.m_history.TakeJournal(records)) << "asked once";
}

// A change of most of a big picture is not told by a record, which would hold its
// tiles twice (old and new): the copy is written whole again instead.
TEST(HistoryJournalSize, AChangeOfMostOfABigPictureAsksForAWholeCopy)
{
    CDauberyDoc doc;
    BITMAPINFOHEADER h = PlainBitmapHeader(1500, 1000, 24);
    ASSERT_TRUE(doc.m_picture.CreateFromInfo(&h, nullptr, nullptr));
    doc.m_history.KeepJournal(true);
    doc.m_history.DropJournal();
    auto change = [&](const RECT& r) {
        doc.BeginChange();
        doc.WillChange(r);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                doc.m_picture.WritePixel(x, y, RGB(x & 0xFF, y & 0xFF, 9));
        doc.EndChange();
    };
    std::vector<BYTE> records;
    change(RECT{10, 10, 300, 200});
    EXPECT_TRUE(doc.m_history.TakeJournal(records));
    EXPECT_GT(records.size(), 2u * 290 * 190 * 3) << "a stroke's tiles old and new";
    records.clear();
    change(RECT{0, 0, 1500, 1000});
    EXPECT_FALSE(doc.m_history.TakeJournal(records)) << "the whole picture changed";
    EXPECT_TRUE(records.empty());
}

// The history frozen for a copy written in pieces on the writer's thread: whatever the
// history does meanwhile (undo across new sizes and a gained alpha, a change dropping
// what could be redone), the copy holds the history as it was frozen, byte for byte
// the copy written whole at that moment.
TEST_F(HistoryJournalTest, AFrozenHistoryIsWrittenAsItWasWhateverTheHistoryDoesMeanwhile)
{
    Stroke();
    doc.ApplyResize(170, 90, true);
    Stroke();
    ASSERT_TRUE(doc.HoldAlpha());
    Stroke();
    doc.ApplyFlip(true);
    Stroke();
    doc.OnEditUndo();
    const std::vector<BYTE> saved = HistoryJournal::Save(doc.m_history);
    RecoveryCopy whole = SnapshotForRecovery(doc);
    whole.history = saved;
    const std::string wholeFile = dir.Path("whole.recovery"), streamedFile = dir.Path("streamed.recovery");
    ASSERT_TRUE(WriteRecoveryCopy(wholeFile, whole));

    const auto frozen = HistoryJournal::Freeze(doc.m_history);
    EXPECT_EQ(frozen->Size(), saved.size());
    RecoveryWriter writer;
    {
        RecoverySnapshot snapshot(doc, true);
        writer.Begin(streamedFile, snapshot.Head(), snapshot.DibBytes());
        for (bool done = false; !done;) {
            std::vector<BYTE> slice;
            done = snapshot.NextSlice(4096, slice);
            writer.Slice(std::move(slice));
        }
    }
    writer.Finish(frozen);
    // The history walks on while the writer may be writing it.
    while (doc.CanUndo())
        doc.OnEditUndo();
    doc.OnEditRedo();
    doc.OnEditRedo();
    Stroke();
    writer.Wait();
    ASSERT_TRUE(writer.LastWriteMade());
    std::vector<BYTE> written;
    ASSERT_TRUE(frozen->WriteTo([&](const BYTE* data, std::size_t size) {
        written.insert(written.end(), data, data + size);
        return true;
    }));
    EXPECT_EQ(written, saved) << "the frozen history";
    EXPECT_NE(HistoryJournal::Save(doc.m_history), saved) << "the history itself moved on";
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(bytes(streamedFile), bytes(wholeFile));
}
