/*
 * Checks how colours turn into stored bits and back, using SetPixel and GetPixel on a context and
 * the raw bytes of the section beneath it. The parameterised suite repeats its round trips in each
 * format of AllPixelFormats. The plain tests then fix the palette search, the bit layout of single
 * formats, and the shift and clipping of coordinates. Context and section share one memory, so a
 * write through either shows in the other.
 */
#include <gtest/gtest.h>

#include "gdi_test_support.h"
#include "platform/gdi/pixel_format.h"

namespace {

// Carries just the format; each test builds its own Surface from it, so no pixels pass from one
// format to the next.
class PixelsAtEveryDepth : public testing::TestWithParam<PixelFormatCase> {};

TEST_P(PixelsAtEveryDepth, TableColoursRoundTripAndOutsideIsInvalid)
{
    Surface s(GetParam(), 11, 7);
    const COLORREF colours[] = {kBlack, kWhite, kRed, kBlue};
    // A 1-bit palette has room for black and white only.
    const int n = GetParam().bits == 1 ? 2 : 4;
    for (int i = 0; i < n; ++i) {
        // Gives (0,0), (3,5), (6,3) and (9,1), so the cells (10,6) and (1,0) compared below are
        // not written.
        int x = (i * 3) % 11, y = (i * 5) % 7;
        EXPECT_EQ(s.dc().SetPixel(x, y, colours[i]), colours[i]);
        EXPECT_EQ(s.dc().GetPixel(x, y), colours[i]) << i;
    }
    // Neighbours are untouched: a fresh section reads as its zero value everywhere else.
    COLORREF zero = s.dc().GetPixel(10, 6);
    EXPECT_EQ(s.dc().GetPixel(1, 0), zero);
    for (POINT p : {POINT{-1, 0}, POINT{11, 0}, POINT{0, 7}, POINT{0, -1}}) {
        EXPECT_EQ(s.dc().GetPixel(p.x, p.y), CLR_INVALID);
        EXPECT_EQ(s.dc().SetPixel(p.x, p.y, kWhite), CLR_INVALID);
    }
}

TEST_P(PixelsAtEveryDepth, WritingBackAReadValueIsLossless)
{
    Surface s(GetParam(), 16, 1);
    // Arbitrary raw contents, then every pixel read and written back.
    for (std::size_t i = 0; i < s.dib()->byteSize; ++i)
        s.dib()->bits[i] = static_cast<BYTE>(i * 37 + 11);
    if (GetParam().bits == 32)
        for (int x = 0; x < 16; ++x)
            s.dib()->bits[4 * x + 3] = 0; // the fourth byte is written as 0 anyway
    // The low byte is stored first, so bit 15 is the top bit of byte 2x + 1. The 5-6-5 format uses
    // all sixteen bits and is left alone.
    if (GetParam().bits == 16 && GetParam().compression == BI_RGB)
        for (int x = 0; x < 16; ++x)
            s.dib()->bits[2 * x + 1] &= 0x7F; // and so is the unused top bit of 5-5-5
    // SetPixel searches by colour, so an index survives only if its colour leads back to it. The
    // indices cycle through 0 to 3, or 0 and 1 at 1 bit.
    if (GetParam().bits <= 8)
        for (int x = 0; x < 16; ++x) // only indices whose entries differ
            PixelFormat::WriteRaw(s.dib()->Row(0), GetParam().bits, x, x % 4 % (1 << GetParam().bits));
    auto before = Bytes(s.dib());
    // A 5-bit 11 is read as (11 << 3) | (11 >> 2) = 90, and writing must bring back 90 >> 3 = 11.
    for (int x = 0; x < 16; ++x)
        s.dc().SetPixel(x, 0, s.dc().GetPixel(x, 0));
    EXPECT_EQ(Bytes(s.dib()), before);
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, PixelsAtEveryDepth, testing::ValuesIn(AllPixelFormats()), FormatName);

TEST(Pixels, PaletteDepthsStoreTheNearestEntryLowestIndexOnTies)
{
    PixelFormatCase f{"bpp4", 4, BI_RGB, {}};
    Surface s(f, 4, 1);
    s.dib()->colors[5] = ColorToRgbQuad(RGB(10, 10, 10));
    s.dib()->colors[6] = ColorToRgbQuad(RGB(10, 10, 10));
    EXPECT_EQ(s.dc().SetPixel(0, 0, RGB(240, 20, 20)), kRed);
    EXPECT_EQ(s.dc().SetPixel(1, 0, RGB(12, 9, 11)), RGB(10, 10, 10));
    // Entries 5 and 6 hold the same colour, so only the raw index shows which one was chosen.
    EXPECT_EQ(PixelFormat::ReadRaw(s.dib()->Row(0), 4, 0), 2u);
    EXPECT_EQ(PixelFormat::ReadRaw(s.dib()->Row(0), 4, 1), 5u);
}

TEST(Pixels, StoredLayoutPerDepth)
{
    {
        Surface s({"bpp1", 1, BI_RGB, {}}, 9, 1);
        // Pixel 3 sets bit 7 - 3 = 4 of byte 0; pixel 8 opens byte 1 at bit 7.
        s.dc().SetPixel(3, 0, kWhite);
        s.dc().SetPixel(8, 0, kWhite);
        EXPECT_EQ(s.dib()->bits[0], 0x10); // most significant bit is the leftmost pixel
        EXPECT_EQ(s.dib()->bits[1], 0x80);
    }
    {
        Surface s({"bpp4", 4, BI_RGB, {}}, 2, 1);
        s.dib()->bits[0] = 0x5A;
        EXPECT_EQ(s.dc().GetPixel(0, 0), RgbQuadToColor(s.dib()->colors[5]));
        EXPECT_EQ(s.dc().GetPixel(1, 0), RgbQuadToColor(s.dib()->colors[10]));
    }
    {
        Surface s({"bpp16_555", 16, BI_RGB, {}}, 1, 1);
        // Low bits are dropped, not rounded: 0xFF >> 3 = 31, 0x80 >> 3 = 16 and 0x07 >> 3 = 0.
        s.dc().SetPixel(0, 0, RGB(0xFF, 0x80, 0x07));
        EXPECT_EQ(s.dib()->bits[0] | (s.dib()->bits[1] << 8), (31 << 10) | (16 << 5) | 0);
        EXPECT_EQ(s.dc().GetPixel(0, 0), RGB(0xFF, 0x84, 0x00)); // (v << 3) | (v >> 2)
    }
    {
        Surface s({"bpp16_565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}}, 1, 1);
        // Green keeps six bits here: 0xFF >> 2 = 63, beside 0x08 >> 3 = 1 and 0x10 >> 3 = 2.
        s.dc().SetPixel(0, 0, RGB(0x08, 0xFF, 0x10));
        EXPECT_EQ(s.dib()->bits[0] | (s.dib()->bits[1] << 8), (1 << 11) | (63 << 5) | 2);
    }
    {
        Surface s({"bpp24", 24, BI_RGB, {}}, 1, 1);
        s.dc().SetPixel(0, 0, RGB(1, 2, 3));
        EXPECT_EQ(s.dib()->bits[0], 3);
        EXPECT_EQ(s.dib()->bits[1], 2);
        EXPECT_EQ(s.dib()->bits[2], 1);
    }
    {
        Surface s({"bpp32", 32, BI_RGB, {}}, 1, 1);
        s.dib()->bits[3] = 0xAB;
        EXPECT_EQ(s.dc().GetPixel(0, 0), kBlack); // the fourth byte is ignored when read
        s.dc().SetPixel(0, 0, RGB(1, 2, 3));
        EXPECT_EQ(s.dib()->bits[0], 3);
        EXPECT_EQ(s.dib()->bits[2], 1);
        EXPECT_EQ(s.dib()->bits[3], 0);
    }
}

TEST(Pixels, OriginAndClipApply)
{
    PixelFormatCase f{"bpp24", 24, BI_RGB, {}};
    HBITMAP surface = MakeSection(f, 10, 10);
    CDC dc;
    // The clip is in surface coordinates, while pixels are addressed from the origin: (0,0) lands
    // on surface pixel (4,3).
    dc.AttachSurface(surface, POINT{4, 3}, RECT{4, 3, 8, 6});
    EXPECT_EQ(dc.SetPixel(0, 0, kRed), kRed);
    EXPECT_EQ(dc.SetPixel(4, 0, kRed), CLR_INVALID); // x = 8 lies outside the clip
    EXPECT_EQ(dc.GetPixel(-1, 0), CLR_INVALID);
    // The viewport origin adds to the attached one, so (0,0) now means (5,4), and the clip box
    // becomes 4 - 5 = -1 to 8 - 5 = 3 across.
    dc.SetViewportOrg(1, 1);
    EXPECT_EQ(dc.SetPixel(0, 0, kBlue), kBlue);
    RECT box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(CRect(box), CRect(-1, -1, 3, 2));
    // A second context without offset shows where the writes landed, and that the rejected one
    // left (8,3) black.
    CDC whole;
    whole.CreateCompatibleDC(nullptr);
    HGDIOBJ old = whole.SelectObject(surface);
    EXPECT_EQ(whole.GetPixel(4, 3), kRed);
    EXPECT_EQ(whole.GetPixel(5, 4), kBlue);
    EXPECT_EQ(whole.GetPixel(8, 3), kBlack);
    whole.SelectObject(old);
    DeleteObject(surface);
}

} // namespace
