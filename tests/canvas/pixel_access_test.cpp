/*
 * Checks single pixels: which bytes and bits ReadPixel and WritePixel touch at each depth, and
 * what happens outside the picture. The layout tests set or inspect stored bytes directly, so an
 * error made alike in reading and writing cannot cancel itself out. The parameterised tests then
 * compare reading with writing, and both with the drawing context, at every fixture depth. Rows
 * are stored bottom-up, so a byte offset worked out by hand has to count rows from the bottom.
 */
#include <gtest/gtest.h>

#include "canvas/dib_section_lite_ex.h"
#include "canvas_fixtures.h"

namespace {

TEST(ReadPixel, OutsideTheCanvas)
{
    CDIBSectionLiteEx canvas;
    EXPECT_EQ(canvas.ReadPixel(0, 0), PIXEL_OUTSIDE); // empty
    const BITMAPINFOHEADER h = Header(5, 3, 24);
    ASSERT_TRUE(canvas.CreateFromInfo(&h, nullptr, nullptr));
    // Just past each edge, then the extreme int values, which would overflow if an offset were
    // computed before the range check. The smallest int is written as a difference because
    // 2147483648 does not fit in an int.
    const POINT outside[] = {
        {-1, 0}, {5, 0}, {0, 3}, {0, -1}, {-2147483647 - 1, 0}, {2147483647, 2147483647}};
    for (POINT p : outside) {
        EXPECT_EQ(canvas.ReadPixel(p.x, p.y), PIXEL_OUTSIDE) << p.x << "," << p.y;
        canvas.WritePixel(p.x, p.y, RGB(1, 2, 3));
    }
    // The writes outside must have changed no byte, not even padding or a neighbouring row.
    EXPECT_EQ(Rows(canvas), std::vector<BYTE>(canvas.RowBytes(), 0));
    EXPECT_EQ(canvas.ReadPixel(4, 2), 0u);
}

TEST(PixelLayout, DirectColourBytes)
{
    CDIBSectionLiteEx rgb24, rgb32;
    const BITMAPINFOHEADER h24 = Header(3, 2, 24), h32 = Header(3, 2, 32);
    ASSERT_TRUE(rgb24.CreateFromInfo(&h24, nullptr, nullptr));
    ASSERT_TRUE(rgb32.CreateFromInfo(&h32, nullptr, nullptr));

    rgb24.WritePixel(2, 0, RGB(0x11, 0x22, 0x33));
    // Rows are 9 bytes padded to 12, and pixel 2 starts at byte 6, so the offset is 18. Bytes then
    // follow as blue, green, red.
    const BYTE* p = rgb24.m_pBits + rgb24.Stride() * 1 + 6; // top row is stored last
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);
    EXPECT_EQ(rgb24.ReadPixel(2, 0), RGB(0x11, 0x22, 0x33));

    BYTE* q = rgb32.m_pBits + 4; // (1, 1)
    // Stray data in the unused byte. It must not show in the colour read, and the write below has
    // to clear it.
    q[3] = 0xEE;
    EXPECT_EQ(rgb32.ReadPixel(1, 1), 0u); // the fourth byte is not read
    rgb32.WritePixel(1, 1, RGB(0x44, 0x55, 0x66));
    EXPECT_EQ(q[0], 0x66);
    EXPECT_EQ(q[1], 0x55);
    EXPECT_EQ(q[2], 0x44);
    EXPECT_EQ(q[3], 0);
}

TEST(PixelLayout, PaletteIndexesInTheirBits)
{
    DIBINFO info{};
    // Blue is 16 times the index and green the index itself, so a wrong index shows up as a wrong
    // colour.
    for (int i = 0; i < 16; ++i)
        info.bmiColors[i] = RGBQUAD{static_cast<BYTE>(i * 16), static_cast<BYTE>(i), 0, 0};
    // Makes the 1-bit picture black and white. The same `info` serves all three depths; only its
    // header is exchanged.
    info.bmiColors[1] = RGBQUAD{255, 255, 255, 0};

    info.bmiHeader = Header(8, 1, 1);
    CDIBSectionLiteEx pal1;
    ASSERT_TRUE(pal1.CreateFromInfo(&info, nullptr));
    pal1.m_pBits[0] = 0x10; // bit 4 from the top: x = 3
    EXPECT_EQ(pal1.ReadPixel(3, 0), RGB(255, 255, 255));
    EXPECT_EQ(pal1.ReadPixel(2, 0), RGB(0, 0, 0));
    EXPECT_EQ(pal1.ReadPixel(4, 0), RGB(0, 0, 0));

    info.bmiHeader = Header(2, 1, 4);
    CDIBSectionLiteEx pal4;
    ASSERT_TRUE(pal4.CreateFromInfo(&info, nullptr));
    // The high half of the byte is the left pixel: 5 first, then 0xA, which is 10.
    pal4.m_pBits[0] = 0x5A;
    EXPECT_EQ(pal4.ReadPixel(0, 0), RgbQuadToColor(info.bmiColors[5]));
    EXPECT_EQ(pal4.ReadPixel(1, 0), RgbQuadToColor(info.bmiColors[10]));

    info.bmiHeader = Header(4, 1, 2);
    CDIBSectionLiteEx pal2;
    ASSERT_TRUE(pal2.CreateFromInfo(&info, nullptr));
    pal2.m_pBits[0] = 0x1B; // 00 01 10 11
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pal2.ReadPixel(x, 0), RgbQuadToColor(info.bmiColors[x])) << x;
    // Writing the first and last pixel may change only their own two bits; 01 and 10 in the middle
    // must stay.
    pal2.WritePixel(0, 0, RgbQuadToColor(info.bmiColors[3]));
    pal2.WritePixel(3, 0, RgbQuadToColor(info.bmiColors[0]));
    EXPECT_EQ(pal2.m_pBits[0], 0xD8); // 11 01 10 00
}

TEST(PixelLayout, SixteenBitWords)
{
    CDIBSectionLiteEx rgb555;
    const BITMAPINFOHEADER h = Header(2, 1, 16);
    ASSERT_TRUE(rgb555.CreateFromInfo(&h, nullptr, nullptr));
    // Five bits per channel: red 255 becomes 31 << 10 = 0x7C00 and blue 8 becomes 1, together
    // 0x7C01. The pixel at x = 1 lies in bytes 2 and 3, low byte first.
    rgb555.WritePixel(1, 0, RGB(255, 0, 8));
    EXPECT_EQ(rgb555.m_pBits[2] | rgb555.m_pBits[3] << 8, 0x7C01);
    // The shortened channels are widened again on reading: 31 gives 255 and 1 gives 8, so this
    // colour survives.
    EXPECT_EQ(rgb555.ReadPixel(1, 0), RGB(255, 0, 8));
    rgb555.m_pBits[1] = 0x80; // bit 15 carries no colour
    EXPECT_EQ(rgb555.ReadPixel(0, 0), 0u);

    DIBINFO info{};
    info.bmiHeader = Header(1, 1, 16, BI_BITFIELDS);
    // Red, green, blue. Green has six bits here, so a full 255 is 63 << 5 = 0x07E0.
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.bmiColors, masks, sizeof masks);
    CDIBSectionLiteEx rgb565;
    ASSERT_TRUE(rgb565.CreateFromInfo(&info, nullptr));
    rgb565.WritePixel(0, 0, RGB(0, 255, 0));
    EXPECT_EQ(rgb565.m_pBits[0] | rgb565.m_pBits[1] << 8, 0x07E0);
    EXPECT_EQ(rgb565.ReadPixel(0, 0), RGB(0, 255, 0));
}

TEST(WritePixel, PaletteDepthsStoreTheNearestEntryWithoutOpeningAContext)
{
    DIBINFO info{};
    info.bmiHeader = Header(3, 1, 8);
    // Only three entries take part in the search; the zeroed rest of the table must not be chosen.
    info.bmiHeader.biClrUsed = 3;
    // The fields run blue, green, red, so this entry is red 200 and the next two are green 200.
    info.bmiColors[0] = RGBQUAD{0, 0, 200, 0};
    info.bmiColors[1] = RGBQUAD{0, 200, 0, 0};
    info.bmiColors[2] = RGBQUAD{0, 200, 0, 0}; // same colour twice: the first wins
    CDIBSectionLiteEx canvas;
    ASSERT_TRUE(canvas.CreateFromInfo(&info, nullptr));
    // Entry 1 is off by 10, 50 and 40 in red, green and blue, entry 0 by 190, 150 and 40. Entry 2
    // ties with entry 1, and the lower index is stored.
    canvas.WritePixel(0, 0, RGB(10, 150, 40));
    EXPECT_EQ(canvas.m_pBits[0], 1);
    EXPECT_FALSE(canvas.m_dc.IsValid());
    // Both colours are off by 55, 255 and 255, so the first entry wins again.
    canvas.WritePixel(1, 0, RGB(255, 255, 255)); // 200,0,0 and 0,200,0 are equally far
    EXPECT_EQ(canvas.m_pBits[1], 0);
}

// Runs the pixel tests below once for each fixture depth.
class EveryDepthPixels : public ::testing::TestWithParam<DepthCase> {};

// Writing a value just read must leave the pixel's bits as they were, so tools that
// read and write back (the smooth tool) never drift. The 32-bit fourth byte is the
// one exception: it is always written as 0.
TEST_P(EveryDepthPixels, WritingBackAReadValueChangesNothing)
{
    const DepthCase& d = GetParam();
    std::mt19937 rng(11);
    CDIBSectionLiteEx canvas;
    // At palette depths this relies on a table without repeated colours: a repeated one would be
    // written back as its first index. At rgb101010 the read value has 8 bits per channel and the
    // pixel 10, so writing back must not round the stored bits.
    ASSERT_TRUE(MakeCanvas(canvas, d, 13, 7, rng));
    RandomRows(canvas, rng);
    // Byte 3 of each pixel is zeroed before the snapshot. At rgb101010 that byte holds the upper
    // six red bits, so red there stays between 0 and 15.
    if (d.bits == 32)
        for (std::size_t i = 3; i < canvas.RowBytes(); i += 4)
            canvas.m_pBits[i] = 0;
    const std::vector<BYTE> before = Rows(canvas);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            canvas.WritePixel(x, y, canvas.ReadPixel(x, y));
    EXPECT_EQ(Rows(canvas), before);
}

// The raster layer and the direct pixel code must agree: what WritePixel stores is
// what SetPixel stores, and ReadPixel answers what GetPixel answers.
TEST_P(EveryDepthPixels, AgreesWithTheRasterLayer)
{
    const DepthCase& d = GetParam();
    std::mt19937 rng(12);
    CDIBSectionLiteEx direct, drawn;
    ASSERT_TRUE(MakeCanvas(direct, d, 16, 16, rng));
    // Copied so both canvases start with the same colours and zero rows; any difference later
    // comes from the writes.
    ASSERT_TRUE(drawn.CopyFrom(direct));
    CDC* dc = drawn.GetDrawingDC();
    ASSERT_NE(dc, nullptr);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Kept to the 24 colour bits, as the top byte of a COLORREF is not part of an RGB
            // colour.
            const COLORREF c = rng() & 0xFFFFFF;
            direct.WritePixel(x, y, c);
            dc->SetPixel(x, y, c);
            ASSERT_EQ(direct.ReadPixel(x, y), dc->GetPixel(x, y)) << x << "," << y;
        }
    drawn.ReleaseDrawingDC();
    // Compares bytes, which also catches two different indexes or unused bits that read as the
    // same colour.
    EXPECT_EQ(Rows(direct), Rows(drawn));
}

TEST_P(EveryDepthPixels, WrittenColourReadsBackAsWhatTheDepthHolds)
{
    const DepthCase& d = GetParam();
    std::mt19937 rng(13);
    CDIBSectionLiteEx canvas;
    ASSERT_TRUE(MakeCanvas(canvas, d, 4, 4, rng));
    for (COLORREF c : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
        canvas.WritePixel(2, 3, c);
        EXPECT_EQ(canvas.ReadPixel(2, 3), c); // both exist at every depth
    }
    // Needs at least 8 bits per channel. With 5 or 6 bits, or a random palette, 1, 2 and 3 would
    // come back as other values.
    if (d.bits >= 24) {
        canvas.WritePixel(1, 1, RGB(1, 2, 3));
        EXPECT_EQ(canvas.ReadPixel(1, 1), RGB(1, 2, 3));
    }
}

INSTANTIATE_TEST_SUITE_P(Canvas, EveryDepthPixels, ::testing::ValuesIn(EveryDepth()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
