/*
 * Tests a line rasteriser that numbers its pixels from 0 to Count() - 1 and yields each one
 * through At. One test compares those pixels with the exact line and with the same line drawn
 * backwards. The other checks ClipRange against a plain inside test on each pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "platform/gdi/raster/line_raster.h"

namespace {

// A set drops order and repeats, so lines drawn from opposite ends can be compared.
std::set<std::pair<int, int>> Pixels(POINT a, POINT b)
{
    LineRaster line(a, b);
    std::set<std::pair<int, int>> s;
    for (long long i = 0; i < line.Count(); ++i) {
        POINT p = line.At(i);
        s.insert({p.x, p.y});
    }
    return s;
}

TEST(LineRaster, EveryOctantStepsOnePixelAndStaysNearTheLine)
{
    const POINT a{10, 10};
    // The first row has one end in each octant; the second has the four axis directions and the
    // four diagonals.
    const POINT ends[] = {{17, 12}, {12, 17}, {8, 17}, {3, 12}, {3, 8},   {8, 3},  {12, 3}, {17, 8},
                          {17, 10}, {10, 17}, {3, 10}, {10, 3}, {15, 15}, {5, 15}, {5, 5},  {15, 5}};
    for (POINT b : ends) {
        LineRaster line(a, b);
        const long long dx = b.x - a.x, dy = b.y - a.y;
        ASSERT_EQ(line.Count(), std::max(std::llabs(dx), std::llabs(dy)) + 1);
        std::set<std::pair<int, int>> seen;
        for (long long i = 0; i < line.Count(); ++i) {
            POINT p = line.At(i);
            seen.insert({p.x, p.y});
            // Distance from the exact line along the minor axis is at most one half.
            if (std::llabs(dx) >= std::llabs(dy)) {
                // dx is not zero here, as it is the longer side and no end equals a. Towards
                // (17,12), x = 12 gives 10.57, so y must be 11.
                double exact = a.y + static_cast<double>(dy) * (p.x - a.x) / static_cast<double>(dx);
                EXPECT_LE(std::fabs(p.y - exact), 0.5) << b.x << "," << b.y;
            } else {
                double exact = a.x + static_cast<double>(dx) * (p.y - a.y) / static_cast<double>(dy);
                EXPECT_LE(std::fabs(p.x - exact), 0.5) << b.x << "," << b.y;
            }
            if (i > 0) {
                POINT q = line.At(i - 1);
                EXPECT_LE(std::abs(p.x - q.x), 1);
                EXPECT_LE(std::abs(p.y - q.y), 1);
            }
        }
        // No pixel comes twice.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(line.Count()));
        EXPECT_TRUE(seen.count({a.x, a.y}) && seen.count({b.x, b.y}));
        EXPECT_EQ(seen, Pixels(b, a)) << "reversed " << b.x << "," << b.y;
    }
}

TEST(LineRaster, ClipRangeKeepsExactlyThePixelsInside)
{
    // Right and bottom are exclusive: columns 2 to 8 and rows 3 to 6 are inside.
    const RECT box{2, 3, 9, 7};
    const std::pair<POINT, POINT> lines[] = {{{0, 0}, {12, 9}},  {{12, 0}, {0, 9}},  {{5, -4}, {6, 12}},
                                             {{-3, 5}, {20, 5}}, {{0, 20}, {1, 21}}, {{4, 4}, {4, 4}}};
    for (const auto& [a, b] : lines) {
        LineRaster line(a, b);
        long long first = -1, last = -1;
        bool any = line.ClipRange(box, &first, &last);
        for (long long i = 0; i < line.Count(); ++i) {
            POINT p = line.At(i);
            bool inside = p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
            // Both first and last are inclusive, and they count only when any is true; a line that
            // misses the box must have no pixel inside.
            EXPECT_EQ(inside, any && i >= first && i <= last) << a.x << "," << a.y << " i=" << i;
        }
    }
}

} // namespace
