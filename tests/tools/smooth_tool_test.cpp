/*
 * Checks that the smooth tool drags colour along a stroke by blending an 8 x 8 block from each
 * position to the next. Down paints nothing and only stores the pointer, so the first change comes
 * with a Move to another point. Expected pictures are built on a second canvas with the same
 * pattern, by calling BlendBlock directly, and the two are compared pixel by pixel.
 */
#include "tools/smooth_tool.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tool_test_canvas.h"

TEST(SmoothTool, DownRemembersThePointOnly)
{
    ToolCanvas canvas(32, 32);
    canvas.Pattern();
    ToolCanvas before(32, 32);
    before.Pattern();
    CSmoothTool smooth(&canvas.doc, 8);
    CRect dirty(1, 1, 2, 2);

    smooth.Down(dirty, 12, 14);

    EXPECT_TRUE(dirty.IsRectNull());
    EXPECT_EQ(smooth.m_ptLast, CPoint(12, 14));
    EXPECT_FALSE(canvas.doc.IsModified());
    EXPECT_TRUE(canvas.Differences(before).empty());

    smooth.Move(dirty, 12, 14);
    EXPECT_TRUE(dirty.IsRectNull());
    EXPECT_FALSE(canvas.doc.IsModified());
    smooth.Timer(dirty);
    EXPECT_TRUE(dirty.IsRectNull());
    EXPECT_TRUE(canvas.Differences(before).empty());
}

// The block corner walks from (last - 4) to (new - 4), one blend per step of the walk.
TEST(SmoothTool, MoveBlendsAlongTheBlockCornersPath)
{
    struct Case {
        CPoint from, to;
        std::vector<std::pair<CPoint, CPoint>> blends;
    };
    // Moving from (10, 10) to (13, 11) takes the corner from (6, 6) to (9, 7), which is three
    // steps and three blends.
    const Case cases[] = {
        {{10, 10}, {11, 10}, {{{6, 6}, {7, 6}}}},
        {{10, 10}, {13, 11}, {{{6, 6}, {7, 6}}, {{7, 6}, {8, 7}}, {{8, 7}, {9, 7}}}},
        {{20, 20},
         {18, 14},
         {{{16, 16}, {16, 15}},
          {{16, 15}, {15, 14}},
          {{15, 14}, {15, 13}},
          {{15, 13}, {15, 12}},
          {{15, 12}, {14, 11}},
          {{14, 11}, {14, 10}}}},
    };
    for (const Case& c : cases) {
        ToolCanvas canvas(40, 30);
        canvas.Pattern();
        ToolCanvas expected(40, 30);
        expected.Pattern();
        COLORREF buffer[64];
        // The order matters: each source is the target of the blend before it, so colour is
        // carried on from step to step.
        for (const auto& [source, target] : c.blends) {
            CDIBSectionLiteEx::BlendBlock(expected.Picture(), source.x, source.y, target.x, target.y, 8,
                                          buffer);
        }

        CSmoothTool smooth(&canvas.doc, 8);
        CRect dirty;
        smooth.Down(dirty, c.from.x, c.from.y);
        smooth.Move(dirty, c.to.x, c.to.y);

        EXPECT_TRUE(canvas.Differences(expected).empty()) << "to " << c.to.x << ", " << c.to.y;
        // Guards against a match between two pictures that were both left unchanged.
        ToolCanvas original(40, 30);
        original.Pattern();
        EXPECT_FALSE(canvas.Differences(original).empty());
        // The dirty rectangle is the whole picture, even for a move of one pixel.
        EXPECT_EQ(dirty, CRect(0, 0, 40, 30));
        EXPECT_TRUE(canvas.doc.IsModified());
        EXPECT_EQ(smooth.m_ptLast, c.to);
    }
}

TEST(SmoothTool, CarriesColourAlongTheStroke)
{
    // A red square on white, smeared to the right: red reaches past the square's edge
    // and fades with the distance.
    ToolCanvas canvas(60, 20);
    // The square fills x and y from 6 to 13, exactly the block whose corner Down at (10, 10)
    // implies.
    for (int y = 6; y < 14; ++y) {
        for (int x = 6; x < 14; ++x) {
            canvas.Picture().WritePixel(x, y, kRed);
        }
    }
    CSmoothTool smooth(&canvas.doc, 8);
    CRect dirty;
    smooth.Down(dirty, 10, 10);
    smooth.Move(dirty, 30, 10);

    // Red has green 0 and white has 255, so a lower value means more red. The last block covers x
    // = 26 to 33, which leaves x = 40 white.
    const auto green = [&](int x) { return GetGValue(canvas.At(x, 10)); };
    EXPECT_LT(green(16), 255);
    EXPECT_LT(green(16), green(24));
    EXPECT_EQ(canvas.At(40, 10), kWhite);
}

TEST(SmoothTool, UniformAreasAndTheEdgesStayUnchanged)
{
    const COLORREF grey = RGB(153, 102, 51);
    ToolCanvas canvas(30, 30, 24, grey);
    CSmoothTool smooth(&canvas.doc, 8);
    CRect dirty;
    // The block hangs over the edges here: (0, 0) puts its corner at (-4, -4), and the final (-5,
    // -5) puts it at (-9, -9), wholly outside the picture.
    smooth.Down(dirty, 0, 0);
    smooth.Move(dirty, 29, 3);
    smooth.Move(dirty, 2, 29);
    smooth.Move(dirty, -5, -5);
    EXPECT_TRUE(canvas.Painted().empty());
}
