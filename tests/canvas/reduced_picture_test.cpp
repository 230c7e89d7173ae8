// The reduced picture: each pixel the rounded area average of its block at every depth,
// brought up to date only where marked stale, and rebuilt for another picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "canvas/reduced_picture.h"
#include "canvas_fixtures.h"

namespace {
// What the reduced pixel (bx, by) must be: the rounded mean of the block's canvas pixels.
COLORREF BlockAverage(const CDIBSectionLiteEx& pic, int k, int bx, int by)
{
    unsigned r = 0, g = 0, b = 0, n = 0;
    for (int y = by * k; y < std::min(by * k + k, pic.Height()); ++y)
        for (int x = bx * k; x < std::min(bx * k + k, pic.Width()); ++x, ++n) {
            const COLORREF c = pic.ReadPixel(x, y);
            r += GetRValue(c), g += GetGValue(c), b += GetBValue(c);
        }
    return RGB((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
}

COLORREF Shown(const CReducedPicture& reduced, int x, int y)
{
    const BYTE* p =
        reduced.m_pBits + reduced.Stride() * static_cast<std::size_t>(reduced.Height() - 1 - y) + 4 * x;
    return RGB(p[2], p[1], p[0]);
}

// Reduced pixels that differ from their block's average.
int Mismatches(const CReducedPicture& reduced, const CDIBSectionLiteEx& pic, int k)
{
    int bad = 0;
    for (int y = 0; y < reduced.Height(); ++y)
        for (int x = 0; x < reduced.Width(); ++x)
            bad += Shown(reduced, x, y) != BlockAverage(pic, k, x, y);
    return bad;
}
} // namespace

TEST(ReducedPicture, EveryDepthReducesToTheAreaAverageWithShortEdgeBlocks)
{
    std::mt19937 rng(7);
    for (const DepthCase& d : EveryDepth())
        for (int k : {2, 3, 8}) {
            SCOPED_TRACE(std::string(d.name) + " at 1/" + std::to_string(k));
            CDIBSectionLiteEx pic;
            ASSERT_TRUE(MakeCanvas(pic, d, 37, 21, rng));
            RandomRows(pic, rng);
            CReducedPicture reduced;
            ASSERT_TRUE(reduced.Refresh(pic, k));
            EXPECT_EQ(reduced.Width(), (37 + k - 1) / k);
            EXPECT_EQ(reduced.Height(), (21 + k - 1) / k);
            EXPECT_EQ(Mismatches(reduced, pic, k), 0);
        }
}

TEST(ReducedPicture, OnlyStaleBlocksAreReadAgainAndAnotherPictureIsReadWhole)
{
    std::mt19937 rng(3);
    const DepthCase& rgb24 = EveryDepth()[6];
    CDIBSectionLiteEx pic;
    ASSERT_TRUE(MakeCanvas(pic, rgb24, 40, 30, rng));
    RandomRows(pic, rng);
    CReducedPicture reduced;
    ASSERT_TRUE(reduced.Refresh(pic, 4));

    // A change marked stale shows after the refresh, in every block it meets.
    for (int y = 5; y < 11; ++y)
        for (int x = 6; x < 13; ++x)
            pic.WritePixel(x, y, RGB(0xFF, 0, 0));
    reduced.MarkStale(CRect(6, 5, 13, 11));
    // One left unmarked stays as it was shown: the refresh reads only what it is told.
    const COLORREF before = Shown(reduced, 8, 6);
    pic.WritePixel(33, 25, RGB(0, 0xFF, 0));
    ASSERT_TRUE(reduced.Refresh(pic, 4));
    EXPECT_EQ(Shown(reduced, 8, 6), before);
    // Every other block shows its new average.
    int bad = 0;
    for (int by = 0; by < reduced.Height(); ++by)
        for (int bx = 0; bx < reduced.Width(); ++bx)
            if (!(bx == 8 && by == 6))
                bad += Shown(reduced, bx, by) != BlockAverage(pic, 4, bx, by);
    EXPECT_EQ(bad, 0);

    // A stale rectangle reaching past the picture is cut to it.
    reduced.MarkStale(CRect(-50, -50, 500, 500));
    ASSERT_TRUE(reduced.Refresh(pic, 4));
    EXPECT_EQ(Mismatches(reduced, pic, 4), 0);

    // Another picture of the same size, or the same at another level, is read whole.
    CDIBSectionLiteEx other;
    ASSERT_TRUE(MakeCanvas(other, rgb24, 40, 30, rng));
    RandomRows(other, rng);
    ASSERT_TRUE(reduced.Refresh(other, 4));
    EXPECT_EQ(Mismatches(reduced, other, 4), 0);
    ASSERT_TRUE(reduced.Refresh(other, 2));
    EXPECT_EQ(Mismatches(reduced, other, 2), 0);

    CDIBSectionLiteEx empty;
    EXPECT_FALSE(reduced.Refresh(empty, 2));
}

// A big picture is shared among threads by rows of blocks: whatever their number, and
// for a stale band across their borders, every block is the average of its pixels.
TEST(ReducedPicture, ABigPictureReducesAlikeOnOneThreadOrMany)
{
    // 700 x 701 blocks of 3 x 3, the last ones short: above the size that takes threads.
    const int width = 2099, height = 2101, k = 3;
    std::mt19937 rng(11);
    CDIBSectionLiteEx pic;
    const auto rgb24 = std::find_if(EveryDepth().begin(), EveryDepth().end(),
                                    [](const DepthCase& d) { return std::string(d.name) == "rgb24"; });
    ASSERT_NE(rgb24, EveryDepth().end());
    ASSERT_TRUE(MakeCanvas(pic, *rgb24, width, height, rng));
    RandomRows(pic, rng);
    CReducedPicture one, many;
    CReducedPicture::SetThreads(1);
    ASSERT_TRUE(one.Refresh(pic, k));
    for (int threads : {2, 3, 7}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        CReducedPicture::SetThreads(threads);
        many.MarkAllStale();
        ASSERT_TRUE(many.Refresh(pic, k));
        ASSERT_EQ(many.Height(), one.Height());
        EXPECT_TRUE(std::equal(many.m_pBits, many.m_pBits + many.Stride() * many.Height(), one.m_pBits));
    }
    EXPECT_EQ(Mismatches(one, pic, k), 0);

    // A band across the middle changes; only it is read again, on many threads.
    for (int y = 600; y < 1500; ++y)
        for (int x = 0; x < width; ++x)
            pic.WritePixel(x, y, RGB(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    many.MarkStale(CRect(0, 600, width, 1500));
    ASSERT_TRUE(many.Refresh(pic, k));
    CReducedPicture::SetThreads(0);
    EXPECT_EQ(Mismatches(many, pic, k), 0);
}
