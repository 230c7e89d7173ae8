/*
 * Checks BlendBlock, which mixes a square block of a picture into another block of the same
 * picture, with weights that fall off from the block's centre. Some tests compare against
 * written-out colours, while the broad one compares against ReferenceBlend, which works on a copy.
 * The blend changes the picture in place, so a test builds a fresh picture for each call and takes
 * its expected pixels beforehand. The caller supplies a buffer of size * size colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/dib_section_lite_ex.h"
#include "support/picture.h"

namespace {

// A 24-bit picture with every pixel set by `color(x, y)`.
template <class Color> void MakePicture(CDIBSectionLiteEx& picture, int width, int height, Color color)
{
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(MakePicture24(picture, width, height, color));
}

// Goes row by row from the top, so pixel (x, y) sits at y * width + x, the index ReferenceBlend
// uses.
std::vector<COLORREF> Pixels(const CDIBSectionLiteEx& picture)
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            pixels.push_back(picture.ReadPixel(x, y));
        }
    }
    return pixels;
}

// The blend computed the slow, obvious way from a copy of the untouched pixels.
std::vector<COLORREF> ReferenceBlend(const CDIBSectionLiteEx& picture, int sx, int sy, int tx, int ty,
                                     int size)
{
    const int width = picture.Width();
    const int height = picture.Height();
    const std::vector<COLORREF> before = Pixels(picture);
    std::vector<COLORREF> after = before;
    const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    // For even sizes r is the distance from the centre m to corner (0, 0): size 8 gives 5.657, the
    // length of (4, 4). For odd sizes that corner is nearer than r and still takes some source
    // colour.
    const double r = size / std::sqrt(2.0);
    const int m = size / 2;
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            if (!inside(sx + i, sy + j) || !inside(tx + i, ty + j)) {
                continue;
            }
            // Both colours come from `before`; reading `after` would feed blended pixels back in
            // where the blocks overlap.
            const COLORREF s = before[(sy + j) * width + sx + i];
            const COLORREF t = before[(ty + j) * width + tx + i];
            const double d = std::sqrt(static_cast<double>((i - m) * (i - m) + (j - m) * (j - m)));
            // Falls from 0.5 at the centre to 0 at r. At size 8, one pixel off centre, w is (1 - 1
            // / 5.657) * 0.5 = 0.4116, and 255 w = 104.96 is stored as 104.
            const double w = std::max(0.0, (1 - d / r) * 0.5);
            const auto mix = [&](int tc, int sc) { return static_cast<int>(tc - (tc - sc) * w) & 0xFF; };
            after[(ty + j) * width + tx + i] =
                RGB(mix(GetRValue(t), GetRValue(s)), mix(GetGValue(t), GetGValue(s)),
                    mix(GetBValue(t), GetBValue(s)));
        }
    }
    return after;
}

COLORREF PatternColor(int x, int y)
{
    // One step right moves red by 37 and green by 3, one step down by 5 and 29, so a block read
    // one pixel off gives other colours.
    return RGB(x * 37 + y * 5, y * 29 + x * 3, (x * y * 13) ^ (x + 7 * y));
}

} // namespace

// White blended into black by the 8 x 8 weights, centre at offset 4: each value is
// trunc(255 w).
TEST(BlendBlock, EightPixelWeights)
{
    CDIBSectionLiteEx picture;
    MakePicture(picture, 24, 8, [](int x, int) { return x < 8 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
    COLORREF buffer[64];

    CDIBSectionLiteEx::BlendBlock(picture, 0, 0, 16, 0, 8, buffer);

    // Offset 0 lies 4 from the centre but offset 7 only 3, so the first row and column have no
    // mirror image at the far edge.
    const int expected[8][8] = {
        {0, 14, 26, 34, 37, 34, 26, 14},     {14, 31, 46, 56, 59, 56, 46, 31},
        {26, 46, 63, 77, 82, 77, 63, 46},    {34, 56, 77, 95, 104, 95, 77, 56},
        {37, 59, 82, 104, 127, 104, 82, 59}, {34, 56, 77, 95, 104, 95, 77, 56},
        {26, 46, 63, 77, 82, 77, 63, 46},    {14, 31, 46, 56, 59, 56, 46, 31},
    };
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 8; ++i) {
            const int v = expected[j][i];
            EXPECT_EQ(picture.ReadPixel(16 + i, j), RGB(v, v, v)) << "column " << i << ", row " << j;
            EXPECT_EQ(picture.ReadPixel(8 + i, j), RGB(0, 0, 0));
        }
    }
}

// A block of size 1 is all centre: d is 0 and w is 0.5. Target 11 with source 0 gives 5.5, cut to
// 5.
TEST(BlendBlock, ChannelsMoveHalfWayAtTheCentreTruncated)
{
    struct Case {
        COLORREF target, source, expected;
    };
    const Case cases[] = {
        {RGB(10, 200, 100), RGB(250, 0, 100), RGB(130, 100, 100)},
        {RGB(11, 0, 255), RGB(0, 11, 0), RGB(5, 5, 127)},
        {RGB(0, 255, 1), RGB(255, 0, 0), RGB(127, 127, 0)},
    };
    for (const Case& c : cases) {
        CDIBSectionLiteEx picture;
        MakePicture(picture, 2, 1, [&](int x, int) { return x == 0 ? c.source : c.target; });
        COLORREF buffer[1];
        CDIBSectionLiteEx::BlendBlock(picture, 0, 0, 1, 0, 1, buffer);
        EXPECT_EQ(picture.ReadPixel(1, 0), c.expected);
        EXPECT_EQ(picture.ReadPixel(0, 0), c.source);
    }
}

// The corner of an even block lies exactly at distance r: it keeps its colour even
// when the source is brighter.
TEST(BlendBlock, CornerOfAnEvenBlockIsUntouched)
{
    for (int size : {2, 4, 8, 16}) {
        CDIBSectionLiteEx picture;
        // A weight rounded to just below 0 would show here: green 10 minus a tiny amount truncates
        // to 9.
        MakePicture(picture, 2 * size, size,
                    [&](int x, int) { return x < size ? RGB(200, 255, 130) : RGB(100, 10, 129); });
        std::vector<COLORREF> buffer(size * size);
        CDIBSectionLiteEx::BlendBlock(picture, 0, 0, size, 0, size, buffer.data());
        EXPECT_EQ(picture.ReadPixel(size, 0), RGB(100, 10, 129)) << "size " << size;
    }
}

// Odd sizes, overlapping blocks (the source is read whole before the target is
// written) and blocks hanging over every edge, against the obvious computation.
TEST(BlendBlock, MatchesTheReferenceEverywhere)
{
    struct Case {
        int sx, sy, tx, ty;
    };
    // From (-8, -8) the source is wholly outside up to size 8; at size 9 its last pixel, (0, 0),
    // blends into (8, 8).
    const Case cases[] = {
        {3, 4, 4, 4},     {4, 4, 3, 5},     {5, 5, 5, 6},   {2, 2, 9, 7},   {-4, 3, -3, 3},
        {-3, -3, -2, -2}, {14, 10, 15, 11}, {15, 2, 14, 2}, {-8, -8, 0, 0}, {0, 0, 17, 13},
    };
    for (int size = 1; size <= 9; ++size) {
        for (const Case& c : cases) {
            CDIBSectionLiteEx picture;
            MakePicture(picture, 20, 16, PatternColor);
            const std::vector<COLORREF> expected = ReferenceBlend(picture, c.sx, c.sy, c.tx, c.ty, size);
            std::vector<COLORREF> buffer(size * size);
            CDIBSectionLiteEx::BlendBlock(picture, c.sx, c.sy, c.tx, c.ty, size, buffer.data());
            EXPECT_EQ(Pixels(picture), expected)
                << "size " << size << " from " << c.sx << ", " << c.sy << " to " << c.tx << ", " << c.ty;
        }
    }
}

TEST(BlendBlock, SourcePixelsOutsideThePictureLeaveTheirTargetsAlone)
{
    CDIBSectionLiteEx picture;
    MakePicture(picture, 12, 8, [](int x, int) { return x < 4 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
    COLORREF buffer[64];

    // Columns -4..-1 of the source are outside; columns 0..3 (white) blend into 4..7.
    CDIBSectionLiteEx::BlendBlock(picture, -4, 0, 0, 0, 8, buffer);

    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(picture.ReadPixel(x, y), RGB(255, 255, 255)) << x << ", " << y;
        }
    }
    // (4, 4) is the centre of the target block; (7, 3) is 3 across and 1 up from it, so d = 3.162,
    // w = 0.2205 and the value is 56.
    EXPECT_EQ(picture.ReadPixel(4, 4), RGB(127, 127, 127));
    EXPECT_EQ(picture.ReadPixel(7, 3), RGB(56, 56, 56));
}
