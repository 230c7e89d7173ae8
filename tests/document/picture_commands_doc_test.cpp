// The document's picture commands at their limits: the memory cap, and a picture of
// 100 million pixels turned, inverted and given back by Undo.
#include <gtest/gtest.h>

#include "document/daubery_doc.h"
#include "message_recorder.h"

namespace {

BITMAPINFOHEADER Header(int width, int height, int bitCount)
{
    BITMAPINFOHEADER header = PlainBitmapHeader(width, height, static_cast<WORD>(bitCount));
    return header;
}

class PictureCommandLimits : public ::testing::Test {
protected:
    MessageRecorder recorder;
    CDauberyDoc doc;
};

// A 1-bit column of 4096 pixels takes 16 KB; turned, the row takes 512 bytes, and the
// other way round: under a cap between the two, only the shrinking turn is made.
TEST_F(PictureCommandLimits, ATurnPastTheCapSaysOutOfMemoryAndChangesNothing)
{
    const BITMAPINFOHEADER row = Header(4096, 1, 1);
    const RGBQUAD blackWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    ASSERT_TRUE(doc.m_picture.CreateFromInfo(&row, blackWhite, nullptr));
    doc.m_picture.WritePixel(5, 0, RGB(255, 255, 255));
    const std::size_t cap = GetDibMemoryCap();
    SetDibMemoryCap(1000);
    doc.ApplyTurn(1);
    SetDibMemoryCap(cap);
    EXPECT_EQ(recorder.messages, std::vector<std::string>{"Out of memory."});
    EXPECT_EQ(doc.m_picture.Width(), 4096);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsModified());

    doc.ApplyTurn(1);
    ASSERT_EQ(doc.m_picture.Width(), 1);
    EXPECT_EQ(doc.m_picture.ReadPixel(0, 5), RGB(255, 255, 255));
    SetDibMemoryCap(1000);
    doc.ApplyTurn(3);
    SetDibMemoryCap(cap);
    EXPECT_EQ(doc.m_picture.Width(), 4096) << "the turn back needs less";
}

TEST_F(PictureCommandLimits, AHundredMillionPixelsTurnInvertAndUndo)
{
    const int side = 10000;
    const BITMAPINFOHEADER header = Header(side, side, 24);
    ASSERT_TRUE(doc.m_picture.CreateFromInfo(&header, nullptr, nullptr));
    doc.m_picture.WritePixel(0, 0, RGB(1, 2, 3));
    doc.m_picture.WritePixel(side - 1, 0, RGB(4, 5, 6));
    doc.ApplyTurn(1);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(doc.m_picture.ReadPixel(side - 1, 0), RGB(1, 2, 3));
    EXPECT_EQ(doc.m_picture.ReadPixel(side - 1, side - 1), RGB(4, 5, 6));
    doc.ApplyTone(Tone::Invert, nullptr);
    EXPECT_EQ(doc.m_picture.ReadPixel(side - 1, 0), RGB(254, 253, 252));
    EXPECT_EQ(doc.m_picture.ReadPixel(3, 3), RGB(255, 255, 255));
    doc.OnEditUndo();
    doc.OnEditUndo();
    EXPECT_EQ(doc.m_picture.ReadPixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(doc.m_picture.ReadPixel(side - 1, 0), RGB(4, 5, 6));
    EXPECT_EQ(doc.m_picture.ReadPixel(3, 3), RGB(0, 0, 0));
    EXPECT_TRUE(recorder.messages.empty());
}

// Autocrop scans the whole border, a tone on a part keeps the rest, and the smoothed
// resize streams its rows: each at 100 million pixels, each one step.
TEST_F(PictureCommandLimits, AHundredMillionPixelsAutocropToneAPartAndResizeSmoothly)
{
    const int side = 10000;
    const BITMAPINFOHEADER header = Header(side, side, 24);
    ASSERT_TRUE(doc.m_picture.CreateFromInfo(&header, nullptr, nullptr));
    doc.m_picture.WritePixel(1234, 5678, RGB(200, 100, 50));
    doc.m_picture.WritePixel(8000, 9000, RGB(10, 20, 30));
    doc.OnImageAutocrop();
    ASSERT_EQ(doc.m_picture.Width(), 8000 - 1234 + 1);
    ASSERT_EQ(doc.m_picture.Height(), 9000 - 5678 + 1);
    EXPECT_EQ(doc.m_picture.ReadPixel(0, 0), RGB(200, 100, 50));
    doc.OnEditUndo();
    ASSERT_EQ(doc.m_picture.Width(), side);

    const RECT part{0, 0, side, side / 2};
    doc.ApplyTone(Tone::Grey, &part);
    EXPECT_EQ(doc.m_picture.ReadPixel(8000, 9000), RGB(10, 20, 30));
    EXPECT_EQ(doc.m_picture.ReadPixel(1234, 5678), RGB(200, 100, 50));
    doc.OnEditUndo();

    doc.ApplySmoothResize(side / 4, side / 4);
    ASSERT_EQ(doc.m_picture.Width(), side / 4);
    // The 4 x 4 block holding the one coloured pixel averages it with fifteen black ones.
    EXPECT_EQ(doc.m_picture.ReadPixel(2000, 2250), RGB(1, 1, 2));
    EXPECT_EQ(doc.m_picture.ReadPixel(308, 1419), RGB(13, 6, 3));
    doc.OnEditUndo();
    EXPECT_EQ(doc.m_picture.ReadPixel(8000, 9000), RGB(10, 20, 30));
    EXPECT_TRUE(recorder.messages.empty());
}

} // namespace
