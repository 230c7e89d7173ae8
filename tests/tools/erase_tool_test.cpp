/*
 * Checks which pixels each step of an eraser stroke paints, the dirty rectangle it hands back and
 * the corner the tool keeps. Down paints a square round the point and stores its top-left corner;
 * Move and Up fill the area swept from the stored corner to the new one, so a stroke has to begin
 * with Down. Where a test looks at the sweep alone, it clears the canvas after Down, which leaves
 * the tool's stored corner as it was.
 */
#include "tools/erase_tool.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tool_test_canvas.h"

namespace {

// Keeps the vertices in their stored order, so a comparison also catches a different starting
// vertex or winding.
std::vector<std::pair<int, int>> Vertices(const CToolFigure& f)
{
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < f.m_nPoints; ++i) {
        v.emplace_back(f.m_points[i].x, f.m_points[i].y);
    }
    return v;
}

} // namespace

TEST(EraseTool, SizeOneDownAndMovePaintExactPixels)
{
    // Painted() counts pixels that differ from the fill, so a white eraser needs a canvas of
    // another colour to show.
    ToolCanvas canvas(40, 40, 24, kBlack);
    CEraseTool eraser(&canvas.doc, kWhite, 1);
    CRect dirty;

    eraser.Down(dirty, 20, 30);
    EXPECT_EQ(dirty, CRect(20, 30, 21, 31));
    EXPECT_EQ(canvas.Painted(), (PixelSet{{20, 30}}));
    EXPECT_TRUE(canvas.doc.IsModified());

    canvas.doc.SetModifiedFlag(false);
    eraser.Move(dirty, 21, 30);
    // A sweep includes its far edges, unlike the square from Down: corners x = 20 and 21 with edge
    // 1 reach x = 22 and y = 31, which makes 3 x 2 pixels.
    EXPECT_EQ(dirty, CRect(20, 30, 23, 32));
    EXPECT_EQ(canvas.Map(CRect(19, 29, 24, 33)), ".....\n"
                                                 ".###.\n"
                                                 ".###.\n"
                                                 ".....\n");
    EXPECT_FALSE(canvas.doc.IsModified());
}

TEST(EraseTool, SizeChoicesGiveTheirSquares)
{
    struct Case {
        int size;
        CRect square;
    };
    // Choices 1 to 4 give edges 1, 4, 6 and 10; the other values tried fall back to 10. The corner
    // is the point less half the edge, so choice 3 starts at 50 - 3 = 47.
    const Case cases[] = {
        {1, {50, 50, 51, 51}}, {2, {48, 48, 52, 52}}, {3, {47, 47, 53, 53}},  {4, {45, 45, 55, 55}},
        {0, {45, 45, 55, 55}}, {5, {45, 45, 55, 55}}, {-1, {45, 45, 55, 55}},
    };
    for (const Case& c : cases) {
        ToolCanvas canvas(100, 100, 24, kBlack);
        CEraseTool eraser(&canvas.doc, kWhite, c.size);
        CRect dirty;
        eraser.Down(dirty, 50, 50);
        EXPECT_EQ(dirty, c.square) << "size " << c.size;
        EXPECT_EQ(canvas.Painted(), RectPixels(c.square)) << "size " << c.size;
        EXPECT_EQ(eraser.m_ptLast, c.square.TopLeft()) << "size " << c.size;
    }
}

// Size choice 2 (edge 4) from the square with corner (20, 20), in each direction.
TEST(EraseTool, SweepTakesTheHexagonOfItsDirection)
{
    struct Case {
        const char* name;
        CPoint to;
        std::vector<std::pair<int, int>> vertices;
        CRect dirty;
    };
    const Case cases[] = {
        {"right and down",
         {26, 25},
         {{20, 20}, {24, 20}, {28, 23}, {28, 27}, {24, 27}, {20, 24}},
         {20, 20, 29, 28}},
        {"left and down",
         {17, 25},
         {{20, 20}, {24, 20}, {24, 24}, {19, 27}, {15, 27}, {15, 23}},
         {15, 20, 25, 28}},
        {"up and left",
         {17, 19},
         {{15, 17}, {19, 17}, {24, 20}, {24, 24}, {20, 24}, {15, 21}},
         {15, 17, 25, 25}},
        {"up and right",
         {26, 19},
         {{24, 17}, {28, 17}, {28, 21}, {24, 24}, {20, 24}, {20, 20}},
         {20, 17, 29, 25}},
    };
    for (const Case& c : cases) {
        // The target is the pointer, not a corner: (26, 25) less 2 gives corner (24, 23) and far
        // vertex (28, 27), so the half-open dirty rectangle ends at (29, 28).
        const CToolFigure f = CEraseTool::SweepFigure(2, CPoint(20, 20), c.to.x, c.to.y);
        EXPECT_EQ(Vertices(f), c.vertices) << c.name;
        EXPECT_EQ(f.m_rcDirty, c.dirty) << c.name;

        // Painted, the trail covers both end squares (s + 1 across) and stays in its rectangle.
        ToolCanvas canvas(48, 48, 24, kBlack);
        CEraseTool eraser(&canvas.doc, kWhite, 2);
        CRect dirty;
        eraser.Down(dirty, 22, 22);
        canvas.Clear();
        eraser.Move(dirty, c.to.x, c.to.y);
        EXPECT_EQ(dirty, c.dirty) << c.name;
        const PixelSet painted = canvas.Painted();
        EXPECT_TRUE(Outside(painted, dirty).empty()) << c.name;
        EXPECT_TRUE(Contains(painted, RectPixels(CRect(20, 20, 25, 25)))) << c.name;
        const CPoint corner(c.to.x - 2, c.to.y - 2);
        EXPECT_TRUE(Contains(painted, RectPixels(CRect(corner.x, corner.y, corner.x + 5, corner.y + 5))))
            << c.name;
        EXPECT_EQ(eraser.m_ptLast, corner) << c.name;
    }
}

TEST(EraseTool, StraightUpMovePaintsBothEnds)
{
    ToolCanvas canvas(48, 48, 24, kBlack);
    CEraseTool eraser(&canvas.doc, kWhite, 2);
    CRect dirty;
    eraser.Down(dirty, 22, 22);
    canvas.Clear();

    // With no sideways movement the sweep is a plain rectangle: corners y = 20 and 15 fill rows 15
    // to 24.
    eraser.Move(dirty, 22, 17);

    EXPECT_EQ(dirty, CRect(20, 15, 25, 25));
    EXPECT_EQ(canvas.Painted(), RectPixels(CRect(20, 15, 25, 25)));
}

TEST(EraseTool, MoveWithinTheSameCornerDoesNothing)
{
    ToolCanvas canvas(48, 48, 24, kBlack);
    CEraseTool eraser(&canvas.doc, kWhite, 3);
    CRect dirty;
    eraser.Down(dirty, 22, 22);
    canvas.Clear();

    eraser.Move(dirty, 22, 22);
    EXPECT_TRUE(dirty.IsRectNull());
    eraser.Up(dirty, 22, 22);
    EXPECT_TRUE(dirty.IsRectNull());
    EXPECT_TRUE(canvas.Painted().empty());
    eraser.Timer(dirty);
    EXPECT_TRUE(dirty.IsRectNull());
}

TEST(EraseTool, PaintsTheColourItWasMadeWith)
{
    ToolCanvas canvas(48, 48, 24, kBlack);
    CEraseTool eraser(&canvas.doc, kBlue, 2);
    CRect dirty;
    eraser.Down(dirty, 10, 10);
    // Up sweeps to its own point as Move does, so the stroke's end is painted without a Move
    // before it.
    eraser.Up(dirty, 30, 12);
    for (const auto& p : canvas.Painted()) {
        ASSERT_EQ(canvas.At(p.first, p.second), kBlue);
    }
    EXPECT_EQ(canvas.At(30, 12), kBlue);
}
