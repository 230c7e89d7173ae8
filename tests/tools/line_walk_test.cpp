/*
 * Checks the pixel path WalkLine takes between two points, first against paths written out by hand
 * and then by rules that hold for a whole range of directions. Both tests collect the path through
 * Walk, which also checks that the steps join up.
 */
#include "tools/line_walk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Puts the start in first, because WalkLine reports steps and not points; a walk from a point to
// itself makes no call and leaves just that one entry.
std::vector<std::pair<int, int>> Walk(CPoint from, CPoint to)
{
    std::vector<std::pair<int, int>> path{{from.x, from.y}};
    WalkLine(from, to, [&](CPoint before, CPoint after) {
        EXPECT_EQ(before, CPoint(path.back().first, path.back().second));
        path.emplace_back(after.x, after.y);
    });
    return path;
}

} // namespace

TEST(LineWalk, FollowsBresenhamsPath)
{
    using Path = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Walk({6, 6}, {9, 7}), (Path{{6, 6}, {7, 6}, {8, 7}, {9, 7}}));
    EXPECT_EQ(Walk({6, 6}, {7, 6}), (Path{{6, 6}, {7, 6}}));
    EXPECT_EQ(Walk({16, 16}, {14, 10}),
              (Path{{16, 16}, {16, 15}, {15, 14}, {15, 13}, {15, 12}, {14, 11}, {14, 10}}));
    EXPECT_EQ(Walk({3, 3}, {0, 0}), (Path{{3, 3}, {2, 2}, {1, 1}, {0, 0}}));
    EXPECT_EQ(Walk({5, 5}, {5, 5}), (Path{{5, 5}}));
}

TEST(LineWalk, TakesOneMajorStepAtATimeAndEndsOnTheTarget)
{
    // These offsets take in all eight octants, both axes and the walk of no length. The longer
    // axis sets the number of steps: dx = 5, dy = -13 gives 13 steps and 14 points.
    for (int dx = -13; dx <= 13; ++dx) {
        for (int dy = -13; dy <= 13; ++dy) {
            const CPoint from(100, 100);
            const CPoint to(100 + dx, 100 + dy);
            const auto path = Walk(from, to);
            const int major = std::max(std::abs(dx), std::abs(dy));
            ASSERT_EQ(static_cast<int>(path.size()), major + 1) << dx << ", " << dy;
            EXPECT_EQ(path.back(), std::make_pair(to.x, to.y)) << dx << ", " << dy;
            for (std::size_t i = 1; i < path.size(); ++i) {
                const int sx = path[i].first - path[i - 1].first;
                const int sy = path[i].second - path[i - 1].second;
                EXPECT_EQ(std::max(std::abs(sx), std::abs(sy)), 1) << dx << ", " << dy;
                // Never a step away from the target.
                EXPECT_GE(sx * dx, 0) << dx << ", " << dy;
                EXPECT_GE(sy * dy, 0) << dx << ", " << dy;
            }
        }
    }
}
