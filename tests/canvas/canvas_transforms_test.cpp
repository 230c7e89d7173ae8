/*
 * Checks flipping, resizing, whole copies and rectangle copies of a canvas against a snapshot of
 * its pixels taken beforehand. The expected position of each pixel is worked out in the test
 * itself, so the canvas code is not compared with its own arithmetic. The parameterised suite
 * repeats the flip, resize and copy checks at every fixture depth; the plain tests use 24-bit
 * pictures, or one 4-bit picture, for sizes and edge cases. Fixed seeds make a failing picture
 * come back the same on the next run.
 */
#include <gtest/gtest.h>

#include "canvas/dib_section_lite_ex.h"
#include "canvas_fixtures.h"

namespace {

// Adds nothing to the gtest base; it only gives the suite its name and its DepthCase parameter.
class EveryDepthTransforms : public ::testing::TestWithParam<DepthCase> {};

// Odd widths exercise the partly used last byte of 1-, 2- and 4-bit rows.
TEST_P(EveryDepthTransforms, FlipMirrorsAndTwiceRestores)
{
    const DepthCase& d = GetParam();
    std::mt19937 rng(21);
    CDIBSectionLiteEx canvas;
    // Width 13 leaves a partly used byte: at 1 bit the second byte holds 5 pixels, at 4 bits the
    // seventh byte holds one.
    ASSERT_TRUE(MakeCanvas(canvas, d, 13, 6, rng));
    RandomRows(canvas, rng);
    const std::vector<COLORREF> before = Pixels(canvas);
    const std::vector<BYTE> rows = Rows(canvas);
    for (bool horizontal : {true, false}) {
        ASSERT_TRUE(canvas.Flip(horizontal));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 13; ++x) {
                // Position in the old picture that must now show at (x, y). With a horizontal flip
                // x = 0 takes column 12; with a vertical one y = 0 takes row 5.
                const int ox = horizontal ? 12 - x : x, oy = horizontal ? y : 5 - y;
                ASSERT_EQ(canvas.ReadPixel(x, y), before[oy * 13 + ox]) << x << "," << y;
            }
        // Flipping back inside the loop matters: the vertical pass compares with `before` too, so
        // it has to start from the original picture.
        ASSERT_TRUE(canvas.Flip(horizontal));
        EXPECT_EQ(Pixels(canvas), before);
    }
    EXPECT_EQ(Rows(canvas), rows); // padding and unused bits included
}

TEST_P(EveryDepthTransforms, ResizeKeepsDepthAndColours)
{
    const DepthCase& d = GetParam();
    std::mt19937 rng(22);
    CDIBSectionLiteEx canvas;
    ASSERT_TRUE(MakeCanvas(canvas, d, 10, 8, rng));
    RandomRows(canvas, rng);
    const std::vector<COLORREF> before = Pixels(canvas);
    // A copy, because Resize changes the header in the canvas and the old table is needed for the
    // comparison below.
    const DIBINFO info = canvas.m_info;
    // One call covers both directions: the width grows from 10 to 12 and the height shrinks from 8
    // to 6. With false the pixels keep their places and are not scaled.
    ASSERT_TRUE(canvas.Resize(12, 6, false));
    EXPECT_EQ(canvas.Width(), 12);
    EXPECT_EQ(canvas.Height(), 6);
    EXPECT_EQ(canvas.BitCount(), d.bits);
    EXPECT_EQ(canvas.m_info.bmiHeader.biCompression, d.compression);
    EXPECT_EQ(canvas.m_info.bmiHeader.biSizeImage, canvas.RowBytes());
    // Compares the whole colour array, so the masks of the BI_BITFIELDS depths, which sit in its
    // first entries, are covered as well.
    EXPECT_EQ(std::memcmp(canvas.m_info.bmiColors, info.bmiColors, sizeof info.bmiColors), 0);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(canvas.ReadPixel(x, y), before[y * 10 + x]) << x << "," << y;
        // White exists at every depth of these fixtures.
        EXPECT_EQ(canvas.ReadPixel(10, y), RGB(255, 255, 255));
        EXPECT_EQ(canvas.ReadPixel(11, y), RGB(255, 255, 255));
    }
}

// Copies and mirrors into a canvas of the same size but any depth, colour table or
// masks: the target takes the source's form, and keeps its memory when its rows have
// the same length (the undo copy's case), so no fresh page is touched.
TEST_P(EveryDepthTransforms, CopyAndMirrorIntoAnotherCanvasReuseItsMemory)
{
    const DepthCase& d = GetParam();
    std::mt19937 rng(23);
    CDIBSectionLiteEx source;
    ASSERT_TRUE(MakeCanvas(source, d, 13, 6, rng));
    RandomRows(source, rng);
    const std::vector<BYTE> rows = Rows(source);
    const std::vector<COLORREF> pixels = Pixels(source);
    // Every source depth meets every target depth, its own included.
    for (const DepthCase& other : EveryDepth()) {
        SCOPED_TRACE(other.name);
        CDIBSectionLiteEx target;
        ASSERT_TRUE(MakeCanvas(target, other, 13, 6, rng));
        RandomRows(target, rng);
        // Taken before CopyFrom, to tell reused memory from a new allocation.
        const BYTE* memory = target.m_pBits;
        // Different depths can share a row length. At width 13 both 1-bit and 2-bit rows take 4
        // bytes, while 8-bit rows take 16 and 24-bit rows 40. When the lengths differ the test
        // says nothing about the address.
        const bool sameRows = target.Stride() == source.Stride();
        ASSERT_TRUE(target.CopyFrom(source));
        if (sameRows) {
            EXPECT_EQ(target.m_pBits, memory);
        }
        EXPECT_EQ(Rows(target), rows);
        EXPECT_EQ(Pixels(target), pixels);
        EXPECT_EQ(target.m_nColorCount, source.m_nColorCount);
        EXPECT_EQ(
            std::memcmp(target.m_info.bmiColors, source.m_info.bmiColors, sizeof source.m_info.bmiColors), 0);
        // The section's own table and masks, which drawing into it goes by.
        ASSERT_EQ(target.m_hDib->colorCount, source.m_hDib->colorCount);
        EXPECT_EQ(std::memcmp(target.m_hDib->colors, source.m_hDib->colors,
                              sizeof(RGBQUAD) * static_cast<std::size_t>(source.m_hDib->colorCount)),
                  0);
        EXPECT_EQ(std::memcmp(target.m_hDib->masks, source.m_hDib->masks, sizeof source.m_hDib->masks), 0);

        // Read again, since CopyFrom may have moved the rows. The target now has the source's
        // form, so neither FlipInto below may move them.
        memory = target.m_pBits;
        for (bool horizontal : {true, false}) {
            // The reference is a copy flipped in place, which FlipMirrorsAndTwiceRestores checks
            // on its own. FlipInto has to give the same bytes, padding included.
            CDIBSectionLiteEx expected;
            ASSERT_TRUE(expected.CopyFrom(source));
            ASSERT_TRUE(expected.Flip(horizontal));
            ASSERT_TRUE(source.FlipInto(target, horizontal));
            EXPECT_EQ(target.m_pBits, memory);
            EXPECT_EQ(Rows(target), Rows(expected)) << horizontal;
            EXPECT_EQ(Pixels(target), Pixels(expected)) << horizontal;
            EXPECT_EQ(Rows(source), rows) << "the source is left as it was";
        }
    }
    // An empty target has no rows to reuse, so FlipInto must create them with the source's size
    // and depth.
    CDIBSectionLiteEx fresh;
    ASSERT_TRUE(source.FlipInto(fresh, false));
    EXPECT_EQ(fresh.Width(), 13);
    EXPECT_EQ(fresh.BitCount(), d.bits);
}

INSTANTIATE_TEST_SUITE_P(Canvas, EveryDepthTransforms, ::testing::ValuesIn(EveryDepth()),
                         [](const auto& info) { return std::string(info.param.name); });

// Replaces whatever the canvas held with a random 24-bit picture, so a test can call it again on
// the same canvas. It returns void because ASSERT_TRUE needs that in a helper.
void RandomRgb(CDIBSectionLiteEx& canvas, int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    const BITMAPINFOHEADER h = Header(width, height, 24);
    ASSERT_TRUE(canvas.CreateFromInfo(&h, nullptr, nullptr));
    RandomRows(canvas, rng);
}

TEST(Flip, OnePixelWideHorizontalChangesNothing)
{
    CDIBSectionLiteEx canvas;
    // One pixel is 3 bytes and the row is padded to 4. Rows compares the padding as well, so the
    // flip may not shift the bytes within the row.
    RandomRgb(canvas, 1, 9, 5);
    const std::vector<BYTE> before = Rows(canvas);
    EXPECT_TRUE(canvas.Flip(true));
    EXPECT_EQ(Rows(canvas), before);
    CDIBSectionLiteEx empty;
    // An empty canvas counts as flipped: the call succeeds and creates nothing.
    EXPECT_TRUE(empty.Flip(true));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(Resize, CropsAndExtendsWithWhite)
{
    CDIBSectionLiteEx canvas;
    RandomRgb(canvas, 100, 80, 6);
    const std::vector<COLORREF> before = Pixels(canvas);
    // Wider and shorter here, narrower and taller in the second half, so cropping and filling are
    // each tried on both axes. `before` is indexed with the old width, 100.
    ASSERT_TRUE(canvas.Resize(120, 60, false));
    ASSERT_EQ(canvas.Width(), 120);
    ASSERT_EQ(canvas.Height(), 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(canvas.ReadPixel(x, y), x < 100 ? before[y * 100 + x] : RGB(255, 255, 255))
                << x << "," << y;

    // The canvas is filled anew, and `small` has rows of 30. Columns 25 to 29 are cropped, and
    // rows 20 to 23 must come out white.
    RandomRgb(canvas, 30, 20, 7);
    const std::vector<COLORREF> small = Pixels(canvas);
    ASSERT_TRUE(canvas.Resize(25, 24, false));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 25; ++x)
            ASSERT_EQ(canvas.ReadPixel(x, y), y < 20 ? small[y * 30 + x] : RGB(255, 255, 255))
                << x << "," << y;
}

TEST(Resize, StretchTakesOnePixelForEachNewOne)
{
    CDIBSectionLiteEx canvas;
    RandomRgb(canvas, 100, 100, 8);
    const std::vector<COLORREF> before = Pixels(canvas);
    // At twice the size each old pixel fills a 2 x 2 square: (198, 198) to (199, 199) all show old
    // pixel (99, 99). Blended colours would fail the test.
    ASSERT_TRUE(canvas.Resize(200, 200, true));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(canvas.ReadPixel(x, y), before[(y / 2) * 100 + x / 2]) << x << "," << y;

    RandomRgb(canvas, 100, 100, 9);
    const std::vector<COLORREF> big = Pixels(canvas);
    ASSERT_TRUE(canvas.Resize(50, 50, true));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const COLORREF p = canvas.ReadPixel(x, y);
            // Shrinking by half may keep whichever pixel of the 2 x 2 square it likes, but it must
            // be one of them unchanged. For (0, 0) the candidates are big[0], big[1], big[100] and
            // big[101].
            const bool inSquare = p == big[2 * y * 100 + 2 * x] || p == big[2 * y * 100 + 2 * x + 1] ||
                                  p == big[(2 * y + 1) * 100 + 2 * x] ||
                                  p == big[(2 * y + 1) * 100 + 2 * x + 1];
            ASSERT_TRUE(inSquare) << x << "," << y;
        }
}

TEST(Resize, ToZeroFailsAndLeavesThePictureEmpty)
{
    // Zero in either direction and a negative width. The canvas holds a 10 x 10 picture first, so
    // the checks show that the failed call dropped it.
    for (SIZE size : {SIZE{0, 10}, SIZE{10, 0}, SIZE{-3, 10}}) {
        CDIBSectionLiteEx canvas;
        RandomRgb(canvas, 10, 10, 10);
        EXPECT_FALSE(canvas.Resize(size.cx, size.cy, false));
        EXPECT_TRUE(canvas.IsEmpty());
        EXPECT_EQ(canvas.m_pBits, nullptr);
    }
}

TEST(CopyRectFrom, TakesThePieceWithDepthAndColours)
{
    std::mt19937 rng(30);
    CDIBSectionLiteEx source;
    ASSERT_TRUE(MakeCanvas(source, EveryDepth()[2], 40, 30, rng)); // 4 bits
    RandomRows(source, rng);
    CDIBSectionLiteEx piece;
    // Right and bottom are exclusive: 30 - 10 gives 20 columns and 25 - 20 gives 5 rows.
    ASSERT_TRUE(piece.CopyRectFrom(source, RECT{10, 20, 30, 25}));
    EXPECT_EQ(piece.Width(), 20);
    EXPECT_EQ(piece.Height(), 5);
    EXPECT_EQ(piece.BitCount(), 4);
    EXPECT_EQ(piece.m_nColorCount, 16);
    EXPECT_EQ(std::memcmp(piece.m_info.bmiColors, source.m_info.bmiColors, 16 * sizeof(RGBQUAD)), 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(piece.ReadPixel(x, y), source.ReadPixel(10 + x, 20 + y)) << x << "," << y;
    EXPECT_FALSE(source.m_dc.IsValid()); // the source's own context is left alone
}

TEST(CopyRectFrom, FromItselfAndEmptyRectangles)
{
    CDIBSectionLiteEx canvas;
    RandomRgb(canvas, 8, 8, 31);
    // Read first, because the next call replaces the picture it copies from.
    const COLORREF corner = canvas.ReadPixel(6, 5);
    // Source and target are the same object, so the piece has to be taken before the old rows go.
    // The result is 2 wide and 3 high.
    ASSERT_TRUE(canvas.CopyRectFrom(canvas, RECT{6, 5, 8, 8}));
    EXPECT_EQ(canvas.Width(), 2);
    EXPECT_EQ(canvas.ReadPixel(0, 0), corner);

    // Left equals right, so the width is 0: the copy fails and the canvas loses the picture it
    // had.
    EXPECT_FALSE(canvas.CopyRectFrom(canvas, RECT{1, 1, 1, 2}));
    EXPECT_TRUE(canvas.IsEmpty());
    CDIBSectionLiteEx empty, target;
    RandomRgb(target, 4, 4, 32);
    // An empty source also fails and empties the target, although the rectangle itself is valid.
    EXPECT_FALSE(target.CopyRectFrom(empty, RECT{0, 0, 2, 2}));
    EXPECT_TRUE(target.IsEmpty());
}

} // namespace
