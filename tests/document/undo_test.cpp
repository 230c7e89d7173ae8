// The one undo level: Undo exchanges the picture and its undo copy, so a second Undo
// brings the change back; the stylus-down snapshot, Flip and Resize hand pictures
// between the two without fresh memory where the sizes allow it.
#include <gtest/gtest.h>

#include <vector>

#include "document/daubery_doc.h"
#include "message_recorder.h"
#include "support/picture.h"

namespace {

COLORREF Before(int x, int y)
{
    return RGB(x * 5, y * 7, (x + y) & 0xFF);
}

std::vector<COLORREF> Pixels(const CDIBSectionLiteEx& picture)
{
    std::vector<COLORREF> out;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            out.push_back(picture.ReadPixel(x, y));
    return out;
}

std::vector<COLORREF> Pixels(const CDIBSectionLite& picture)
{
    CDIBSectionLiteEx copy;
    EXPECT_TRUE(copy.CopyFrom(picture));
    return Pixels(copy);
}

class Undo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakePicture24(doc.m_picture, 40, 30, Before));
        before = Pixels(doc.m_picture);
    }

    MessageRecorder recorder;
    CDauberyDoc doc;
    std::vector<COLORREF> before;
};

TEST_F(Undo, TogglesByExchangingThePictures)
{
    doc.SaveUndo();
    doc.m_picture.WritePixel(3, 4, RGB(1, 2, 3));
    const std::vector<COLORREF> after = Pixels(doc.m_picture);
    const BYTE* picture = doc.m_picture.m_pBits;
    const BYTE* undo = doc.m_undo.m_pBits;
    ASSERT_NE(picture, undo);

    doc.OnEditUndo();
    EXPECT_EQ(Pixels(doc.m_picture), before);
    EXPECT_EQ(doc.m_picture.m_pBits, undo);
    EXPECT_EQ(doc.m_undo.m_pBits, picture);
    EXPECT_TRUE(doc.m_bCanUndo);
    doc.OnEditUndo();
    EXPECT_EQ(Pixels(doc.m_picture), after);
    EXPECT_EQ(doc.m_picture.m_pBits, picture);
    EXPECT_TRUE(doc.m_bCanUndo);
}

TEST_F(Undo, TheSnapshotReusesTheUndoCopyOfTheSameSize)
{
    doc.SaveUndo();
    const BYTE* undo = doc.m_undo.m_pBits;
    doc.m_picture.WritePixel(0, 0, RGB(9, 9, 9));
    doc.SaveUndo();
    EXPECT_EQ(doc.m_undo.m_pBits, undo);
    EXPECT_EQ(Pixels(doc.m_undo), Pixels(doc.m_picture));

    // A picture of another size takes fresh memory of its own size.
    ASSERT_TRUE(MakePicture24(doc.m_picture, 41, 30, Before));
    doc.SaveUndo();
    EXPECT_EQ(doc.m_undo.Width(), 41);
    EXPECT_EQ(Pixels(doc.m_undo), Pixels(doc.m_picture));
}

// A shape's snapshot may be taken back, so the copy it replaces is kept aside; after
// the first shape the two undo pictures take turns, and no later shape start takes
// fresh memory. Taking a shape back still restores the undo copy it replaced.
TEST_F(Undo, ShapeSnapshotsTakeTurnsInTwoPicturesOfMemory)
{
    doc.SaveUndo(true);
    doc.KeepUndo();
    doc.m_picture.WritePixel(1, 1, RGB(7, 7, 7));
    doc.SaveUndo(true);
    doc.KeepUndo();
    const BYTE* undo = doc.m_undo.m_pBits;
    const BYTE* spare = doc.m_undoTakenBack.m_pBits;
    ASSERT_NE(spare, nullptr);
    ASSERT_NE(spare, undo);
    for (int shape = 0; shape < 3; ++shape) {
        doc.m_picture.WritePixel(2 + shape, 2, RGB(8, 8, 8));
        doc.SaveUndo(true);
        std::swap(undo, spare);
        EXPECT_EQ(doc.m_undo.m_pBits, undo) << shape;
        EXPECT_EQ(doc.m_undoTakenBack.m_pBits, spare) << shape;
        EXPECT_EQ(Pixels(doc.m_undo), Pixels(doc.m_picture));
        doc.KeepUndo();
    }

    // Given up: the undo copy before the shape is back.
    const std::vector<COLORREF> kept = Pixels(doc.m_undo);
    doc.m_picture.WritePixel(9, 9, RGB(6, 6, 6));
    doc.SaveUndo(true);
    doc.TakeBackUndo();
    EXPECT_EQ(Pixels(doc.m_undo), kept);

    // A picture of another size lets the spare go, and a resize holds no spare.
    ASSERT_TRUE(MakePicture24(doc.m_picture, 41, 30, Before));
    doc.SaveUndo();
    EXPECT_TRUE(doc.m_undoTakenBack.IsEmpty());
    doc.SaveUndo(true);
    doc.KeepUndo();
    doc.SaveUndo(true);
    doc.KeepUndo();
    ASSERT_FALSE(doc.m_undoTakenBack.IsEmpty());
    doc.ApplyResize(80, 60, true);
    EXPECT_TRUE(doc.m_undoTakenBack.IsEmpty());
}

TEST_F(Undo, FlipWritesIntoTheUndoCopyAndTheOldPictureBecomesIt)
{
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        ASSERT_TRUE(MakePicture24(doc.m_picture, 40, 30, Before));
        doc.SaveUndo();
        const BYTE* picture = doc.m_picture.m_pBits;
        const BYTE* undo = doc.m_undo.m_pBits;
        horizontal ? doc.OnImageFlipHorizontal() : doc.OnImageFlipVertical();
        EXPECT_EQ(doc.m_picture.m_pBits, undo);
        EXPECT_EQ(doc.m_undo.m_pBits, picture);
        EXPECT_EQ(Pixels(doc.m_undo), before);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(doc.m_picture.ReadPixel(x, y), horizontal ? Before(39 - x, y) : Before(x, 29 - y));
        EXPECT_TRUE(doc.IsModified());
        doc.OnEditUndo();
        EXPECT_EQ(Pixels(doc.m_picture), before);
    }
    // With no undo copy yet the mirror is made in fresh memory.
    doc.DeleteContents();
    EXPECT_TRUE(doc.m_undo.IsEmpty());
    ASSERT_TRUE(MakePicture24(doc.m_picture, 40, 30, Before));
    doc.OnImageFlipHorizontal();
    EXPECT_EQ(doc.m_picture.ReadPixel(0, 0), Before(39, 0));
    EXPECT_EQ(Pixels(doc.m_undo), before);
}

TEST_F(Undo, ResizeHandsTheOldPictureToUndoAsItIs)
{
    doc.SaveUndo();
    const BYTE* picture = doc.m_picture.m_pBits;
    doc.ApplyResize(80, 60, true);
    EXPECT_EQ(doc.m_undo.m_pBits, picture);
    EXPECT_EQ(Pixels(doc.m_undo), before);
    ASSERT_EQ(doc.m_picture.Width(), 80);
    EXPECT_EQ(doc.m_picture.ReadPixel(79, 59), Before(39, 29));
    doc.OnEditUndo();
    EXPECT_EQ(doc.m_picture.Width(), 40);
    EXPECT_EQ(Pixels(doc.m_picture), before);
    doc.OnEditUndo();
    EXPECT_EQ(doc.m_picture.Width(), 80);
}

// A resize past the memory cap is refused before anything is given up: the picture and
// the undo copy stay as they were, memory and all.
TEST_F(Undo, AResizeOverTheMemoryCapChangesNothing)
{
    doc.SaveUndo();
    doc.m_picture.WritePixel(3, 4, RGB(1, 2, 3));
    const std::vector<COLORREF> after = Pixels(doc.m_picture);
    const BYTE* picture = doc.m_picture.m_pBits;
    const BYTE* undo = doc.m_undo.m_pBits;
    const std::size_t cap = GetDibMemoryCap();
    SetDibMemoryCap(1 << 20);
    doc.ApplyResize(4000, 4000, false);
    SetDibMemoryCap(cap);
    EXPECT_EQ(recorder.messages, std::vector<std::string>{"Out of memory."});
    EXPECT_EQ(doc.m_picture.m_pBits, picture);
    EXPECT_EQ(Pixels(doc.m_picture), after);
    EXPECT_EQ(doc.m_undo.m_pBits, undo);
    EXPECT_TRUE(doc.m_bCanUndo);
    doc.OnEditUndo();
    EXPECT_EQ(Pixels(doc.m_picture), before);
}

} // namespace
