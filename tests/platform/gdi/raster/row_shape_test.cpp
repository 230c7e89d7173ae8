/*
 * Tests shapes built from half-open horizontal runs, where a run from a to b leaves out b.
 * EllipseRowRun gives the run of one row, RowShape adds a fill or an outline to a Coverage, and
 * Coverage merges and subtracts runs. The tests call Normalize on each Coverage before querying or
 * subtracting.
 */
#include <gtest/gtest.h>

#include "platform/gdi/raster/coverage.h"
#include "platform/gdi/raster/row_shape.h"

namespace {

TEST(EllipseRows, InscribedSymmetricAndConvexForEverySmallBox)
{
    for (long long w = 1; w <= 40; ++w)
        for (long long h = 1; h <= 40; ++h) {
            long long prev0 = 0;
            for (long long j = 0; j < h; ++j) {
                long long a, b, ma, mb;
                EllipseRowRun(w, h, j, &a, &b);
                EllipseRowRun(w, h, h - 1 - j, &ma, &mb);
                ASSERT_LT(a, b) << w << "x" << h << " row " << j;
                ASSERT_GE(a, 0);
                ASSERT_LE(b, w);
                ASSERT_EQ(a, w - b) << "left-right symmetry " << w << "x" << h;
                ASSERT_EQ(a, ma) << "top-bottom symmetry " << w << "x" << h;
                // Only the upper half is compared with the row above; the symmetry check covers
                // the lower half.
                if (2 * j < h && j > 0) {
                    ASSERT_LE(a, prev0) << "widens towards the middle " << w << "x" << h;
                }
                // For h = 7 this picks row 3; for h = 8 also row 3, the upper of the two middle
                // rows.
                if (2 * j + 1 == h || 2 * j + 2 == h) {
                    ASSERT_TRUE(a == 0 && b == w) << "central row spans the box " << w << "x" << h;
                }
                prev0 = a;
            }
        }
}

TEST(RowShape, OutlineIsTheBoundaryOfTheFill)
{
    const RECT box{0, 0, 9, 7};
    for (RowShape shape : {RowShape::Rect(box), RowShape::Ellipse(box), RowShape::RoundRect(box, 5, 4)}) {
        Coverage fill(box), outline(box);
        shape.AddFill(fill);
        shape.AddOutline(outline);
        fill.Normalize();
        outline.Normalize();
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) {
                bool in = fill.Contains(x, y);
                // An edge pixel is filled and has an unfilled neighbour above, below, left or
                // right. Neighbours beyond the box, such as x = -1, count as unfilled.
                bool edge = in && !(fill.Contains(x - 1, y) && fill.Contains(x + 1, y) &&
                                    fill.Contains(x, y - 1) && fill.Contains(x, y + 1));
                ASSERT_EQ(outline.Contains(x, y), edge) << x << "," << y;
            }
    }
}

TEST(Coverage, MergesAndSubtractsRuns)
{
    Coverage a(RECT{0, 0, 20, 2}), b(RECT{0, 0, 20, 2});
    a.Add(0, 2, 6);
    a.Add(0, 5, 9);
    a.Add(0, 12, 30); // clipped to 20
    a.Add(1, -5, 3);
    b.Add(0, 4, 13);
    a.Normalize();
    b.Normalize();
    // Row 0 holds 2 to 9 and 12 to 20 after merging; taking out 4 to 13 leaves 2 to 4 and 13 to
    // 20.
    a.Subtract(b);
    std::vector<std::tuple<int, int, int>> runs;
    a.ForEach([&](int y, int x0, int x1) { runs.emplace_back(y, x0, x1); });
    EXPECT_EQ(runs, (std::vector<std::tuple<int, int, int>>{{0, 2, 4}, {0, 13, 20}, {1, 0, 3}}));
}

} // namespace
