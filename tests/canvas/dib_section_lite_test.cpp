/*
 * Checks how a canvas is created, copied, given colours and drawn into. A canvas is either
 * complete, with header, colours, rows and palette, or empty in all of them. ExpectEmpty tests
 * that second state, and the tests of refused input first fill the canvas wherever an old picture
 * could be left behind. The palette tests look at what creation builds without a further call. The
 * DrawingDC tests follow a drawing context from opening to release, since it draws straight into
 * the canvas rows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "canvas/dib_section_lite_ex.h"
#include "canvas_fixtures.h"

namespace {

// The state every failed creation or copy must leave. It takes the base class, so both canvas
// types can be passed.
void ExpectEmpty(const CDIBSectionLite& c)
{
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_EQ(c.m_pBits, nullptr);
    EXPECT_EQ(c.m_nColorCount, 0);
    EXPECT_EQ(c.m_info.bmiHeader.biWidth, 0);
    EXPECT_EQ(c.m_info.bmiHeader.biBitCount, 0);
    EXPECT_EQ(c.m_palette.GetSafeHandle(), nullptr);
}

TEST(ColorTableSize, FollowsDepthAndColoursUsed)
{
    // The third number is the header's count of used colours; 0 means the full table for that
    // depth.
    struct Case {
        int bits;
        DWORD compression, clrUsed;
        int expected;
    } cases[] = {
        {1, 0, 0, 2},     {2, 0, 0, 4},  {4, 0, 0, 16},  {8, 0, 0, 256}, {8, 0, 17, 17},
        {8, 0, 300, 256}, {16, 0, 0, 3}, {16, 0, 2, 2},  {16, 3, 0, 3},  {32, 0, 0, 3},
        {24, 0, 5, 0},    {24, 0, 0, 0}, {4, 0, 16, 16}, {4, 0, 17, 16}, {0, 0, 0, 0},
    };
    // A count below the full size is taken as it is, and a larger one is cut: at 8 bits 17 stays
    // 17 and 300 becomes 256. At 16 and 32 bits the 3 stands for the masks, and at 24 bits there
    // is no table even when the header claims 5 colours.
    for (const Case& c : cases)
        EXPECT_EQ(CDIBSectionLite::ColorTableSize(c.bits, c.compression, c.clrUsed), c.expected)
            << c.bits << " bits, clrUsed " << c.clrUsed;
}

TEST(CreateFromInfo, RefusedHeadersLeaveAnEmptyCanvas)
{
    struct Case {
        const char* what;
        BITMAPINFOHEADER header;
    } cases[] = {
        {"zero width", Header(0, 5, 24)},
        {"zero height", Header(5, 0, 24)},
        {"negative width", Header(-5, 5, 24)},
        {"top-down rows", Header(5, -5, 24)},
        {"RLE8", Header(5, 5, 8, BI_RLE8)},
        {"RLE4", Header(5, 5, 4, BI_RLE4)},
        {"JPEG compression", Header(5, 5, 24, 4)},
        {"bit fields at 8 bits", Header(5, 5, 8, BI_BITFIELDS)},
        {"bit fields at 24 bits", Header(5, 5, 24, BI_BITFIELDS)},
        {"3 bits per pixel", Header(5, 5, 3)},
        {"64 bits per pixel", Header(5, 5, 64)},
        {"rows beyond 32-bit sizes", Header(0x7FFFFFFF, 0x7FFFFFFF, 32)},
    };
    for (const Case& c : cases) {
        CDIBSectionLiteEx canvas;
        // A valid picture goes in first, so a refusal that only returned false and kept the old
        // rows would be noticed.
        const BITMAPINFOHEADER good = Header(4, 4, 24);
        ASSERT_TRUE(canvas.CreateFromInfo(&good, nullptr, nullptr));
        EXPECT_FALSE(canvas.CreateFromInfo(&c.header, nullptr, nullptr)) << c.what;
        ExpectEmpty(canvas);
    }
    CDIBSectionLite canvas;
    // A null header is refused in the same way as a bad one.
    EXPECT_FALSE(canvas.CreateFromInfo(static_cast<const BITMAPINFOHEADER*>(nullptr), nullptr, nullptr));
    ExpectEmpty(canvas);
}

TEST(CreateFromInfo, PictureOverTheMemoryCapFailsWithoutAllocating)
{
    // The cap is shared by the whole test program, so the old value is kept and put back at the
    // end. The checks in between are EXPECTs: a failing ASSERT would return early and leave the
    // small cap to later tests.
    const std::size_t cap = GetDibMemoryCap();
    SetDibMemoryCap(1 << 20);
    CDIBSectionLite canvas;
    // 512 x 512 x 4 is 1,048,576 bytes, equal to 1 << 20, so a picture exactly at the cap is
    // allowed. One more row adds 2048 bytes and must fail.
    const BITMAPINFOHEADER fits = Header(512, 512, 32); // exactly 1 MiB
    const BITMAPINFOHEADER tooBig = Header(512, 513, 32);
    EXPECT_TRUE(canvas.CreateFromInfo(&fits, nullptr, nullptr));
    EXPECT_FALSE(canvas.CreateFromInfo(&tooBig, nullptr, nullptr));
    // The picture that fitted is gone too: a failed creation does not bring the old one back.
    ExpectEmpty(canvas);
    SetDibMemoryCap(cap);
}

TEST(CreateFromInfo, HoldsHeaderColoursAndRows)
{
    DIBINFO info{};
    info.bmiHeader = Header(3, 2, 8);
    info.bmiHeader.biClrUsed = 2;
    info.bmiColors[0] = RGBQUAD{1, 2, 3, 0};
    info.bmiColors[1] = RGBQUAD{4, 5, 6, 0};
    info.bmiColors[2] = RGBQUAD{7, 8, 9, 0}; // beyond biClrUsed: not taken
    // Three pixels and one padding byte per row. 0xAA and 0xBB are padding, and the memcmp below
    // expects them to be copied along with the pixels.
    const BYTE rows[8] = {0, 1, 0, 0xAA, 1, 1, 0, 0xBB};
    CDIBSectionLiteEx canvas;
    ASSERT_TRUE(canvas.CreateFromInfo(&info, rows));
    EXPECT_EQ(canvas.m_nColorCount, 2);
    EXPECT_EQ(canvas.m_info.bmiHeader.biSizeImage, 8u);
    EXPECT_EQ(canvas.Stride(), 4u);
    // Entry 2 was set in the input but lies beyond the two used colours, so it reads as zero.
    EXPECT_EQ(canvas.m_info.bmiColors[2].rgbBlue, 0);
    EXPECT_EQ(std::memcmp(canvas.m_pBits, rows, 8), 0);
    // Bottom-up: the first stored row is the picture's bottom row.
    EXPECT_EQ(canvas.ReadPixel(1, 1), RGB(6, 5, 4));
    // The top row is the second stored one, and its byte 1 holds index 1. That entry is blue 4,
    // green 5, red 6, hence RGB(6, 5, 4).
    EXPECT_EQ(canvas.ReadPixel(1, 0), RGB(6, 5, 4));
    EXPECT_EQ(canvas.ReadPixel(2, 1), RGB(3, 2, 1));
}

TEST(CreateFromInfo, ShortImageSizeCopiesOnlyThatMuchAndTooLargeIsCut)
{
    // Four pixels of 3 bytes make rows of 12 without padding, 48 bytes in all.
    std::vector<BYTE> rows(4 * 12, 0x77);
    BITMAPINFOHEADER h = Header(4, 4, 24);
    h.biSizeImage = 12; // one row
    CDIBSectionLiteEx canvas;
    ASSERT_TRUE(canvas.CreateFromInfo(&h, nullptr, rows.data()));
    EXPECT_EQ(canvas.m_info.bmiHeader.biSizeImage, 12u);
    // Only the first stored row was supplied, and that is the bottom one, y = 3. The rows above it
    // stay zero.
    EXPECT_EQ(canvas.ReadPixel(0, 3), RGB(0x77, 0x77, 0x77));
    EXPECT_EQ(canvas.ReadPixel(0, 2), 0u);
    EXPECT_EQ(canvas.ReadPixel(3, 0), 0u);

    h.biSizeImage = 1000; // claims more than the rows hold; only the rows are read
    ASSERT_TRUE(canvas.CreateFromInfo(&h, nullptr, rows.data()));
    // The header is corrected to the true size of 4 rows of 12 bytes.
    EXPECT_EQ(canvas.m_info.bmiHeader.biSizeImage, 48u);
    EXPECT_EQ(canvas.ReadPixel(3, 0), RGB(0x77, 0x77, 0x77));
}

TEST(CopyFrom, EmptySourceEmptiesTheTarget)
{
    CDIBSectionLite source, target;
    const BITMAPINFOHEADER h = Header(4, 4, 24);
    ASSERT_TRUE(target.CreateFromInfo(&h, nullptr, nullptr));
    // Copying an empty canvas is reported as a failure, and the target does not keep its old
    // picture.
    EXPECT_FALSE(target.CopyFrom(source));
    ExpectEmpty(target);
}

TEST(CopyFrom, CopiesEveryRowEvenBeyondAShortImageSize)
{
    std::mt19937 rng(7);
    CDIBSectionLiteEx source;
    ASSERT_TRUE(MakeCanvas(source, EveryDepth()[3], 9, 5, rng));
    RandomRows(source, rng);
    // Width 9 is padded to 12, so the header now claims one row out of five. The copy must keep
    // that 12 in its header and still take all 60 bytes.
    source.m_info.bmiHeader.biSizeImage = 12; // as a short file leaves it
    CDIBSectionLite copy;
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_EQ(std::memcmp(&copy.m_info, &source.m_info, sizeof(DIBINFO)), 0);
    EXPECT_EQ(copy.m_nColorCount, 256);
    EXPECT_EQ(Rows(copy), Rows(source));
    // The copy has rows of its own, so drawing into one canvas does not show in the other.
    EXPECT_NE(copy.m_pBits, source.m_pBits);
}

TEST(ReplaceColorTable, RefusesAndCopies)
{
    // Longer than any table, so the calls below that pass 256 or 257 never name more entries than
    // the array has.
    RGBQUAD entries[300]{};
    for (int i = 0; i < 300; ++i)
        entries[i] = RGBQUAD{static_cast<BYTE>(i), 9, 9, 0};
    CDIBSectionLite empty;
    EXPECT_FALSE(empty.ReplaceColorTable(2, entries));

    CDIBSectionLite rgb;
    const BITMAPINFOHEADER h24 = Header(2, 2, 24);
    ASSERT_TRUE(rgb.CreateFromInfo(&h24, nullptr, nullptr));
    EXPECT_FALSE(rgb.ReplaceColorTable(2, entries)); // no table to replace

    DIBINFO info{};
    info.bmiHeader = Header(2, 2, 4);
    // A colour that the three-entry replacement below does not mention, to show what becomes of
    // the rest of the table.
    info.bmiColors[5] = RGBQUAD{50, 50, 50, 0};
    CDIBSectionLite pal;
    ASSERT_TRUE(pal.CreateFromInfo(&info, nullptr));
    // Counts from 1 to 256 are accepted; 0, 257 and a null array are refused.
    EXPECT_FALSE(pal.ReplaceColorTable(0, entries));
    EXPECT_FALSE(pal.ReplaceColorTable(257, entries));
    EXPECT_FALSE(pal.ReplaceColorTable(2, nullptr));
    // Entries 0 to 2 are replaced and 3 to 15 become zero, so entry 5 loses its 50.
    ASSERT_TRUE(pal.ReplaceColorTable(3, entries));
    EXPECT_EQ(pal.m_info.bmiColors[2].rgbBlue, 2);
    EXPECT_EQ(pal.m_info.bmiColors[5].rgbBlue, 0); // zeroed up to the table's size
    // 256 is a valid count even for a 4-bit canvas, but only the first 16 entries are stored.
    ASSERT_TRUE(pal.ReplaceColorTable(256, entries));
    EXPECT_EQ(pal.m_info.bmiColors[15].rgbBlue, 15);
    EXPECT_EQ(pal.m_info.bmiColors[16].rgbBlue, 0); // never past the table
}

TEST(BuildPalette, OwnColoursAtPaletteDepthsDefaultOtherwise)
{
    std::mt19937 rng(3);
    CDIBSectionLite pal8;
    ASSERT_TRUE(MakeCanvas(pal8, EveryDepth()[3], 2, 2, rng));
    // Creating the canvas has already built the palette; no call to BuildPalette is needed.
    const PaletteObject* p = pal8.m_palette.Handle();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->count, 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(RgbQuadToColor(p->entries[i]), RgbQuadToColor(pal8.m_info.bmiColors[i])) << i;

    CDIBSectionLite rgb;
    const BITMAPINFOHEADER h24 = Header(2, 2, 24);
    ASSERT_TRUE(rgb.CreateFromInfo(&h24, nullptr, nullptr));
    ASSERT_NE(rgb.m_palette.Handle(), nullptr);
    // A 24-bit canvas has no colours of its own, so it gets the default palette of 256, which
    // starts with black and ends with white.
    EXPECT_EQ(rgb.m_palette.Handle()->count, 256);
    EXPECT_EQ(RgbQuadToColor(rgb.m_palette.Handle()->entries[0]), RGB(0, 0, 0));
    EXPECT_EQ(RgbQuadToColor(rgb.m_palette.Handle()->entries[255]), RGB(255, 255, 255));

    // The three mask entries of a 16-bit canvas are no colours: 16 default entries.
    CDIBSectionLite rgb16;
    const BITMAPINFOHEADER h16 = Header(2, 2, 16);
    ASSERT_TRUE(rgb16.CreateFromInfo(&h16, nullptr, nullptr));
    ASSERT_NE(rgb16.m_palette.Handle(), nullptr);
    EXPECT_EQ(rgb16.m_palette.Handle()->count, 16);
    EXPECT_EQ(RgbQuadToColor(rgb16.m_palette.Handle()->entries[15]), RGB(255, 255, 255));

    CDIBSectionLite empty;
    // An empty canvas has no depth to build a palette for, so the call fails.
    EXPECT_FALSE(empty.BuildPalette());
}

TEST(DefaultPalette, HoldsTheWholeColourCubeOnceEach)
{
    // 24 bits, because that depth gets the default palette rather than one made from the picture's
    // table.
    CDIBSectionLite rgb;
    const BITMAPINFOHEADER h24 = Header(2, 2, 24);
    ASSERT_TRUE(rgb.CreateFromInfo(&h24, nullptr, nullptr));
    const PaletteObject* p = rgb.m_palette.Handle();
    ASSERT_NE(p, nullptr);
    std::vector<COLORREF> seen;
    for (int i = 0; i < p->count; ++i)
        seen.push_back(RgbQuadToColor(p->entries[i]));
    // Sorting brings equal colours next to each other for adjacent_find, and binary_search needs
    // sorted input as well.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    // Six levels per channel give 6 x 6 x 6 = 216 colours that must be present. The palette's
    // other entries need only differ from these and from one another.
    const int levels[] = {0, 44, 86, 135, 192, 255};
    for (int r : levels)
        for (int g : levels)
            for (int b : levels)
                EXPECT_TRUE(std::binary_search(seen.begin(), seen.end(), RGB(r, g, b)))
                    << r << " " << g << " " << b;
}

TEST(DrawingDC, SecondOpenClosesTheFirstAndReleaseRestores)
{
    CDIBSectionLiteEx canvas;
    const BITMAPINFOHEADER h = Header(4, 4, 24);
    ASSERT_TRUE(canvas.CreateFromInfo(&h, nullptr, nullptr));
    CDC* first = canvas.GetDrawingDC();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCurrentBitmap(), canvas.m_hDib);
    first->SetPixel(1, 1, RGB(10, 20, 30));
    EXPECT_EQ(canvas.ReadPixel(1, 1), RGB(10, 20, 30)); // same memory, no copy

    // Asked for while the first context is still open. Afterwards `first` is not used again; only
    // the newest pointer counts.
    CDC* second = canvas.GetDrawingDC();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetCurrentBitmap(), canvas.m_hDib);
    // One release is enough after two opens. It invalidates the context and forgets the bitmap
    // that was selected before.
    EXPECT_TRUE(canvas.ReleaseDrawingDC());
    EXPECT_FALSE(canvas.m_dc.IsValid());
    EXPECT_EQ(canvas.m_hPrevBitmap, nullptr);
    EXPECT_TRUE(canvas.ReleaseDrawingDC()); // nothing open: fine

    // Resetting with a context open closes it.
    canvas.GetDrawingDC();
    canvas.Reset();
    EXPECT_FALSE(canvas.m_dc.IsValid());
}

TEST(DrawingDC, EmptyCanvasDrawsNothingAndDoesNotCrash)
{
    CDIBSectionLiteEx canvas;
    // Even without a picture the caller gets a context, so drawing code needs no null check; the
    // pixel set here goes nowhere.
    CDC* dc = canvas.GetDrawingDC();
    ASSERT_NE(dc, nullptr);
    dc->SetPixel(0, 0, RGB(1, 2, 3));
    EXPECT_TRUE(canvas.ReleaseDrawingDC());

    CDIBSectionLiteEx target;
    const BITMAPINFOHEADER h = Header(4, 4, 24);
    ASSERT_TRUE(target.CreateFromInfo(&h, nullptr, nullptr));
    CDC* t = target.GetDrawingDC();
    // Drawing from an empty canvas returns false although the target context is a good one.
    EXPECT_FALSE(canvas.DrawAt(t, 0, 0));
    EXPECT_FALSE(canvas.DrawStretched(t, 0, 0, 4, 4));
    target.ReleaseDrawingDC();
}

TEST(DrawingDC, DrawAtAndDrawStretchedCopyTheWholeCanvas)
{
    CDIBSectionLiteEx small, big;
    const BITMAPINFOHEADER hs = Header(2, 2, 24), hb = Header(6, 6, 24);
    ASSERT_TRUE(small.CreateFromInfo(&hs, nullptr, nullptr));
    ASSERT_TRUE(big.CreateFromInfo(&hb, nullptr, nullptr));
    // Colour 0 is a filler, as the pattern uses digits 1 to 4: red and green on top, blue and dark
    // grey below.
    PaintPattern(small, {"12", "34"}, {0, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9)});

    CDC* target = big.GetDrawingDC();
    // The 2 x 2 picture covers columns 3 to 4 and rows 1 to 2. The checks take two of its corners,
    // then the pixels just left and right of its top row, which must still be zero.
    ASSERT_TRUE(small.DrawAt(target, 3, 1));
    big.ReleaseDrawingDC();
    EXPECT_EQ(big.ReadPixel(3, 1), RGB(255, 0, 0));
    EXPECT_EQ(big.ReadPixel(4, 2), RGB(9, 9, 9));
    EXPECT_EQ(big.ReadPixel(2, 1), 0u);
    EXPECT_EQ(big.ReadPixel(5, 1), 0u);

    target = big.GetDrawingDC();
    // Covers all of `big`, so nothing of the earlier drawing may remain.
    ASSERT_TRUE(small.DrawStretched(target, 0, 0, 6, 6));
    big.ReleaseDrawingDC();
    // Zoom 3: every canvas pixel a 3 x 3 square.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(big.ReadPixel(x, y), small.ReadPixel(x / 3, y / 3)) << x << "," << y;
}

} // namespace
