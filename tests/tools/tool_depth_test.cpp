// The key cases of each tool on palette and 32-bit pictures as well as 24-bit ones.
#include <gtest/gtest.h>

#include "tool_test_canvas.h"
#include "tools/air_tool.h"
#include "tools/brush_tool.h"
#include "tools/erase_tool.h"
#include "tools/pen_tool.h"
#include "tools/smooth_tool.h"
#include "tools/tool_random.h"

// The parameter is the picture's bits per pixel. Exact colour checks work at 8 bits too, because
// the test palette holds black, white, red and blue exactly.
class ToolDepth : public testing::TestWithParam<int> {};

TEST_P(ToolDepth, PenTapAndLine)
{
    ToolCanvas canvas(32, 32, GetParam());
    CPenTool pen(&canvas.doc, kRed);
    CRect dirty;
    pen.Down(dirty, 4, 5);
    EXPECT_EQ(canvas.Painted(), (PixelSet{{4, 5}}));
    EXPECT_EQ(canvas.At(4, 5), kRed);
    pen.Move(dirty, 9, 5);
    EXPECT_EQ(canvas.Painted(), RectPixels(CRect(4, 5, 10, 6)));
    EXPECT_EQ(canvas.At(9, 5), kRed);
}

TEST_P(ToolDepth, EraserSquareAndSweep)
{
    ToolCanvas canvas(40, 40, GetParam(), kBlack);
    CEraseTool eraser(&canvas.doc, kWhite, 1);
    CRect dirty;
    eraser.Down(dirty, 20, 30);
    eraser.Move(dirty, 21, 30);
    // The far column and row, x = 22 and y = 31, come from the sweep, as Down paints only (20,
    // 30).
    EXPECT_EQ(canvas.Painted(), RectPixels(CRect(20, 30, 23, 32)));
    EXPECT_EQ(canvas.At(22, 31), kWhite);
}

TEST_P(ToolDepth, BrushSquareTip)
{
    ToolCanvas canvas(32, 32, GetParam());
    CBrushTool brush(&canvas.doc, kBlue, 5);
    CRect dirty;
    brush.Down(dirty, 10, 10);
    // Choice 5 is a 4 x 4 square from the point less 2, so it covers 8 to 11 both ways.
    EXPECT_EQ(canvas.Painted(), RectPixels(CRect(8, 8, 12, 12)));
    EXPECT_EQ(canvas.At(11, 11), kBlue);
}

TEST_P(ToolDepth, AirbrushBurst)
{
    // Seeding before the burst makes the spray repeatable. The checks name no exact pixels, only
    // that each lies within 10 of the centre (10 * 10 = 100).
    SeedToolRandom(11);
    ToolCanvas canvas(40, 40, GetParam());
    CAirTool air(&canvas.doc, kRed, 1);
    CRect dirty;
    air.Down(dirty, 20, 20);
    const PixelSet painted = canvas.Painted();
    EXPECT_FALSE(painted.empty());
    for (const auto& [x, y] : painted) {
        EXPECT_LE((x - 20) * (x - 20) + (y - 20) * (y - 20), 100);
        EXPECT_EQ(canvas.At(x, y), kRed);
    }
}

TEST_P(ToolDepth, SmoothLeavesUniformAreasAndSmearsEdges)
{
    ToolCanvas uniform(24, 24, GetParam(), kRed);
    CSmoothTool smooth(&uniform.doc, 8);
    CRect dirty;
    smooth.Down(dirty, 2, 2);
    smooth.Move(dirty, 21, 17);
    EXPECT_TRUE(uniform.Painted().empty());

    ToolCanvas halves(24, 24, GetParam(), kWhite);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 12; ++x) {
            halves.Picture().WritePixel(x, y, kBlack);
        }
    }
    CSmoothTool across(&halves.doc, 8);
    // The block starts over x = 4 to 11, all black, and ends over 12 to 19, so it pulls black into
    // the white half. The exact shade is not checked, since an 8-bit picture can hold only its
    // palette's colours.
    across.Down(dirty, 8, 12);
    across.Move(dirty, 16, 12);
    EXPECT_NE(halves.At(13, 12), kWhite);
    EXPECT_EQ(halves.At(23, 0), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Depths, ToolDepth, testing::Values(8, 24, 32),
                         [](const testing::TestParamInfo<int>& info) {
                             // Gives names such as "8bit"; the test framework accepts only
                             // letters, digits and underscores here, and each name must be unique.
                             return std::to_string(info.param) + "bit";
                         });
