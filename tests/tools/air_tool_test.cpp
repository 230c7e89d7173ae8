/*
 * Checks the spray tool: where single dots may fall, which rectangle a burst reports, and which
 * mouse and timer calls spray at all. The dots come from a shared random generator, so tests seed
 * it before they spray and then judge the painted pixels by bounds or against a second run with
 * the same seed. The last test checks the generator itself, since an even spray depends on it.
 */
#include "tools/air_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tool_test_canvas.h"
#include "tools/tool_random.h"

// Diameter 10 means radius 5. (3, 4) lies at exactly 5 and stays, while (-5, -5) lies at 7.07 and
// comes back to -3.54 on each axis. That is cut toward zero to -3; rounding down would give -4.
TEST(AirTool, DotsOutsideTheCircleMoveOntoItsRim)
{
    struct Case {
        int dx, dy, x, y;
    };
    const Case cases[] = {
        {-5, -5, -3, -3}, {4, 4, 3, 3},     {4, -5, 3, -3}, {-5, 4, -3, 3}, {3, 4, 3, 4},     {-5, 0, -5, 0},
        {0, -5, 0, -5},   {-4, -3, -4, -3}, {0, 0, 0, 0},   {4, 3, 4, 3},   {-5, -4, -3, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAirTool::DotOffset(c.dx, c.dy, 10), CPoint(c.x, c.y)) << c.dx << ", " << c.dy;
    }
    // Diameter 30: (-15, -15) lies at 21.2 > 15 and lands at trunc(15 * -0.7071).
    EXPECT_EQ(CAirTool::DotOffset(-15, -15, 30), CPoint(-10, -10));
    EXPECT_EQ(CAirTool::DotOffset(-15, 0, 30), CPoint(-15, 0));
}

// Every dot of a burst lies in the circle, the burst stays inside its rectangle and
// paints at most its number of dots; sizes outside 0..2 spray as size 0.
TEST(AirTool, BurstsStayInTheirCircle)
{
    struct Case {
        int size, half, dots;
    };
    const Case cases[] = {{0, 5, 30}, {1, 10, 60}, {2, 15, 80}, {3, 5, 30}, {-1, 5, 30}};
    for (const Case& c : cases) {
        for (unsigned seed : {1u, 7u, 12345u}) {
            SeedToolRandom(seed);
            ToolCanvas canvas(100, 100);
            CAirTool air(&canvas.doc, kBlue, c.size);
            CRect dirty;
            air.Down(dirty, 50, 50);

            // The right and bottom edges are exclusive, hence the 51: size 0 gives (45, 45, 56,
            // 56), which holds offsets -5 to 5 on both axes.
            EXPECT_EQ(dirty, CRect(50 - c.half, 50 - c.half, 51 + c.half, 51 + c.half)) << "size " << c.size;
            const PixelSet painted = canvas.Painted();
            EXPECT_FALSE(painted.empty());
            // An upper bound only, because several dots can land on the same pixel.
            EXPECT_LE(painted.size(), static_cast<std::size_t>(c.dots)) << "size " << c.size;
            for (const auto& [x, y] : painted) {
                const int dx = x - 50, dy = y - 50;
                // Squared distances keep the comparison in whole numbers, so a dot exactly on the
                // rim passes without rounding trouble.
                EXPECT_LE(dx * dx + dy * dy, c.half * c.half) << "size " << c.size << " seed " << seed;
                EXPECT_EQ(canvas.At(x, y), kBlue);
            }
            EXPECT_TRUE(canvas.doc.IsModified());
        }
    }

    // With equal seeds, size 7 must paint the very same pixels as size 0, which is stricter than
    // the bounds checked above.
    SeedToolRandom(99);
    ToolCanvas zero(100, 100);
    CAirTool small(&zero.doc, kBlue, 0);
    CRect dirty;
    small.Down(dirty, 50, 50);
    SeedToolRandom(99);
    ToolCanvas other(100, 100);
    CAirTool outOfRange(&other.doc, kBlue, 7);
    outOfRange.Down(dirty, 50, 50);
    EXPECT_EQ(zero.Painted(), other.Painted());
}

TEST(AirTool, SameSeedSameDots)
{
    PixelSet first;
    for (int run = 0; run < 2; ++run) {
        // Seeding inside the loop restarts the sequence for each run; without it the second run
        // would go on from where the first stopped.
        SeedToolRandom(2024);
        ToolCanvas canvas(100, 100);
        CAirTool air(&canvas.doc, kBlack, 2);
        CRect dirty;
        air.Down(dirty, 40, 40);
        air.Move(dirty, 60, 55);
        if (run == 0) {
            first = canvas.Painted();
        } else {
            EXPECT_EQ(canvas.Painted(), first);
        }
    }
}

TEST(AirTool, MoveAndTimerSprayUpDoesNot)
{
    SeedToolRandom(5);
    ToolCanvas canvas(100, 100);
    CAirTool air(&canvas.doc, kBlack, 0);
    CRect dirty;
    air.Down(dirty, 50, 50);
    // Down has marked the document, so the flag is reset here to show that Move does not mark it
    // again.
    canvas.doc.SetModifiedFlag(false);
    canvas.Clear();

    air.Move(dirty, 20, 30);
    EXPECT_EQ(dirty, CRect(15, 25, 26, 36));
    EXPECT_EQ(air.m_ptLast, CPoint(20, 30));
    EXPECT_FALSE(canvas.doc.IsModified());
    canvas.Clear();

    // Timer is given no position: it sprays around m_ptLast, so the rectangle is the one Move
    // reported.
    air.Timer(dirty);
    EXPECT_EQ(dirty, CRect(15, 25, 26, 36));
    const PixelSet sprayed = canvas.Painted();
    EXPECT_FALSE(sprayed.empty());
    EXPECT_TRUE(Outside(sprayed, dirty).empty());
    canvas.Clear();

    // Up reports a null rectangle and ignores its own position, so m_ptLast stays at (20, 30).
    air.Up(dirty, 70, 70);
    EXPECT_TRUE(dirty.IsRectNull());
    EXPECT_TRUE(canvas.Painted().empty());
    EXPECT_EQ(air.m_ptLast, CPoint(20, 30));
}

TEST(AirTool, DotsAtTheEdgeAreClipped)
{
    SeedToolRandom(3);
    ToolCanvas canvas(10, 10);
    CAirTool air(&canvas.doc, kBlack, 2);
    CRect dirty;
    air.Down(dirty, 0, 9);
    // The reported rectangle is not cut to the 10 x 10 picture: 0 - 15 = -15 on the left and 9 +
    // 16 = 25 at the bottom.
    EXPECT_EQ(dirty, CRect(-15, -6, 16, 25));
    for (const auto& [x, y] : canvas.Painted()) {
        EXPECT_LE(x * x + (y - 9) * (y - 9), 225);
    }
}

// Offsets need numbers that are uniform and independent: count pairs (a mod 10,
// b mod 10) over many draws against the chi-square bound for 99 degrees of freedom.
TEST(ToolRandom, PairsAreUniformAndIndependent)
{
    const unsigned seed = 42;
    SeedToolRandom(seed);
    std::vector<int> cells(100, 0);
    const int pairs = 200000;
    for (int n = 0; n < pairs; ++n) {
        const int a = ToolRandom();
        const int b = ToolRandom();
        // A negative number would leave a negative remainder and index outside the cells, so the
        // test stops here instead of going on.
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        ++cells[(a % 10) * 10 + b % 10];
    }
    // 2000 pairs per cell. If every cell were off by 40, each would add 1600 / 2000 = 0.8, 80 in
    // all, which passes; off by 60 would give 180 and fail.
    const double expected = pairs / 100.0;
    double chi2 = 0;
    for (int c : cells) {
        chi2 += (c - expected) * (c - expected) / expected;
    }
    // 99.9th percentile of chi-square with 99 degrees of freedom.
    EXPECT_LT(chi2, 149.0) << "seed " << seed;

    SeedToolRandom(seed);
    const int first = ToolRandom();
    SeedToolRandom(seed);
    EXPECT_EQ(ToolRandom(), first);
}
