/*
 * Checks stretched, mirrored, clipped and overlapping copies between surfaces, and solid rectangle
 * fills, by reading pixels back with GetPixel. Source pictures come from seeded generators, so a
 * failure repeats with the same bytes. The test over pairs of pixel formats builds its expected
 * surface one pixel at a time with GetPixel and SetPixel, and so also requires StretchBlt to
 * convert colours just as those two do. The other copy tests compute the source of each pixel
 * directly from its coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <tuple>

#include "gdi_test_support.h"
#include "platform/gdi/pixel_format.h"

namespace {

// Fills the whole pixel buffer with random bytes. At 8 bits and below it then rewrites each pixel
// with an index of 0 to 3, or 0 to 1 at 1 bit, because two indices with the same colour would hide
// a copy from the wrong place.
void FillRandom(HBITMAP dib, unsigned seed)
{
    std::mt19937 rng(seed);
    for (std::size_t i = 0; i < dib->byteSize; ++i)
        dib->bits[i] = static_cast<BYTE>(rng());
    if (dib->BitCount() <= 8) {
        // Only indices with distinct entries, so colours identify source pixels.
        for (int y = 0; y < dib->Height(); ++y)
            for (int x = 0; x < dib->Width(); ++x)
                PixelFormat::WriteRaw(dib->Row(y), dib->BitCount(), x,
                                      rng() % (dib->BitCount() == 1 ? 2 : 4));
    }
}

// The obvious definition: the k-th destination pixel along an extent takes the
// source pixel at (k + 1/2) * |source extent| / |destination extent|.
int SourceOf(int k, int so, int se, int n)
{
    // Shrinking 13 pixels to 5 takes offset 1 for k = 0 (0.5 * 13 / 5 = 1.3) and offset 11 for k =
    // 4 (4.5 * 13 / 5 = 11.7).
    int ks = static_cast<int>(std::floor((k + 0.5) * std::abs(se) / n));
    // A negative extent walks back from its origin, which is itself the first pixel read: origin
    // 12 with extent -13 covers 12 down to 0.
    return se > 0 ? so + ks : so - ks;
}

// The arguments of one StretchBlt: destination origin and extent, then source origin and extent.
// Extents are signed, and a negative one mirrors.
struct Geometry {
    int x, y, w, h, sx, sy, sw, sh;
};

using BlitCase = std::tuple<PixelFormatCase, PixelFormatCase>;

class BlitBetweenDepths : public testing::TestWithParam<BlitCase> {};

TEST_P(BlitBetweenDepths, MatchesNearestPixelReference)
{
    const auto& [from, to] = GetParam();
    const int SW = 13, SH = 9, DW = 17, DH = 11;
    const Geometry cases[] = {
        {2, 1, 9, 7, 1, 1, 9, 7},       // 1:1
        {-3, -2, 13, 9, 0, 0, 13, 9},   // 1:1, cut by the destination's edges
        {0, 0, 17, 11, 0, 0, 13, 9},    // enlarge
        {1, 2, 5, 4, 0, 0, 13, 9},      // shrink
        {0, 0, 13, 9, 12, 0, -13, 9},   // mirror across
        {0, 0, 13, 9, 0, 8, 13, -9},    // mirror down
        {16, 10, -13, -9, 0, 0, 13, 9}, // mirrored destination
        {3, 0, 12, 11, 10, 2, 5, 20},   // source reaching past its bottom
    };
    Surface src(from, SW, SH);
    FillRandom(src.dib(), 7);
    for (const Geometry& g : cases) {
        Surface dst(to, DW, DH);
        Surface expected(to, DW, DH);
        FillRandom(dst.dib(), 99);
        // Both surfaces start from the same random bytes, so a pixel that StretchBlt changes
        // outside its target shows up as a difference.
        std::memcpy(expected.dib()->bits, dst.dib()->bits, dst.dib()->byteSize);
        for (int k = 0; k < std::abs(g.h); ++k)
            for (int j = 0; j < std::abs(g.w); ++j) {
                int dx = g.w > 0 ? g.x + j : g.x - j, dy = g.h > 0 ? g.y + k : g.y - k;
                int sx = SourceOf(j, g.sx, g.sw, std::abs(g.w)), sy = SourceOf(k, g.sy, g.sh, std::abs(g.h));
                COLORREF c = src.dc().GetPixel(sx, sy);
                // Source positions off the surface leave the destination as it was. In the last
                // geometry, destination row 3 reads source row 2 + 6 = 8, the last one, and row 4
                // would read row 10, so rows 4 to 10 keep their old pixels.
                if (c != CLR_INVALID)
                    expected.dc().SetPixel(dx, dy, c);
            }
        ASSERT_TRUE(dst.dc().StretchBlt(g.x, g.y, g.w, g.h, &src.dc(), g.sx, g.sy, g.sw, g.sh, SRCCOPY));
        for (int y = 0; y < DH; ++y)
            for (int x = 0; x < DW; ++x)
                ASSERT_EQ(dst.dc().GetPixel(x, y), expected.dc().GetPixel(x, y))
                    << "at " << x << "," << y << " for " << g.x << "," << g.y << " " << g.w << "x" << g.h
                    << " from " << g.sx << "," << g.sy << " " << g.sw << "x" << g.sh;
    }
}

// Test name suffixes must be unique and hold only letters, digits and underscores, so the format
// names have to keep to those too.
std::string BlitName(const testing::TestParamInfo<BlitCase>& info)
{
    return std::string(std::get<0>(info.param).name) + "_to_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Pairs, BlitBetweenDepths,
                         testing::Combine(testing::ValuesIn(AllPixelFormats()),
                                          testing::ValuesIn(AllPixelFormats())),
                         BlitName);

TEST(Blit, FlipMappingsOfThePicture)
{
    const PixelFormatCase f{"bpp24", 24, BI_RGB, {}};
    const int W = 5, H = 3;
    Surface old(f, W, H);
    FillRandom(old.dib(), 3);
    Surface across(f, W, H), down(f, W, H);
    // A mirrored source starts at its last column, W - 1, and not at W: with W = 5 and extent -5
    // it reads columns 4 to 0.
    across.dc().StretchBlt(0, 0, W, H, &old.dc(), W - 1, 0, -W, H, SRCCOPY);
    down.dc().StretchBlt(0, 0, W, H, &old.dc(), 0, H - 1, W, -H, SRCCOPY);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            EXPECT_EQ(across.dc().GetPixel(x, y), old.dc().GetPixel(W - 1 - x, y));
            EXPECT_EQ(down.dc().GetPixel(x, y), old.dc().GetPixel(x, H - 1 - y));
        }
}

TEST(Blit, ZoomMakesSquareBlocks)
{
    const PixelFormatCase f24{"bpp24", 24, BI_RGB, {}}, f32{"bpp32", 32, BI_RGB, {}};
    Surface canvas(f24, 3, 2);
    FillRandom(canvas.dib(), 5);
    Surface window(f32, 12, 8);
    window.dc().StretchBlt(0, 0, 12, 8, &canvas.dc(), 0, 0, 3, 2, SRCCOPY);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(window.dc().GetPixel(x, y), canvas.dc().GetPixel(x / 4, y / 4)) << x << "," << y;
}

TEST(Blit, OverlappingCopyWithinOneSurface)
{
    const PixelFormatCase f{"bpp32", 32, BI_RGB, {}};
    for (POINT shift : {POINT{1, 2}, POINT{-2, -1}, POINT{3, -1}}) {
        Surface s(f, 8, 6), copy(f, 8, 6);
        FillRandom(s.dib(), 11);
        std::memcpy(copy.dib()->bits, s.dib()->bits, s.dib()->byteSize);
        // The shifts call for different copying orders. With {1, 2} source row 1 lands on row 3,
        // which is itself still to be copied to row 5, so a plain copy from the top down would
        // spread row 1 twice. The other two shifts also push one column off the left or right
        // edge.
        s.dc().BitBlt(1 + shift.x, 1 + shift.y, 5, 3, &s.dc(), 1, 1, SRCCOPY);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                bool moved = x >= 1 + shift.x && x < 6 + shift.x && y >= 1 + shift.y && y < 4 + shift.y;
                COLORREF want =
                    moved ? copy.dc().GetPixel(x - shift.x, y - shift.y) : copy.dc().GetPixel(x, y);
                ASSERT_EQ(s.dc().GetPixel(x, y), want) << x << "," << y;
            }
    }
}

TEST(Fill, FillRectPaintsExactlyTheRectangleInsideTheClip)
{
    const PixelFormatCase f{"bpp8", 8, BI_RGB, {}};
    Surface s(f, 8, 5);
    s.Fill(kWhite);
    // The right and bottom edges are excluded once the corners are put in order: columns 1 to 5
    // and rows 1 to 2 are painted.
    RECT r{6, 3, 1, 1}; // corners in either order
    CBrush red(kRed);
    s.dc().FillRect(&r, &red);
    // Only columns 0 and 1 of row 4 lie on the surface.
    RECT off{-3, 4, 2, 9};
    s.dc().FillSolidRect(&off, kRed);
    // A null brush paints nothing, even over the whole surface, so the two earlier fills must
    // survive.
    RECT none{0, 0, 8, 5};
    s.dc().FillRect(&none, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(Picture(s.dc(), 8, 5, kRed, kWhite), Rows({
                                                       "........",
                                                       ".#####..",
                                                       ".#####..",
                                                       "........",
                                                       "##......",
                                                   }));
}

} // namespace
