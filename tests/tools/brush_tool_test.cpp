/*
 * Checks the brush tool on two levels: the figures it computes for a stamp or a sweep, and the
 * pixels that Down and Move leave on a canvas. A stamp is the tip at one point; a sweep joins the
 * tip at the last point to the tip at the new one, with an outline that depends on tip and
 * direction. The figure tests compare exact vertices and dirty rectangles, while the pixel tests
 * check that these cover what is painted. Down has to come before Move, which starts from the
 * point stored last.
 */
#include "tools/brush_tool.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tool_test_canvas.h"

namespace {

using Vertices = std::vector<std::pair<int, int>>;

// Takes only the first m_nPoints entries and keeps their order, so comparisons check the order in
// which the outline is walked as well as its corners.
Vertices VerticesOf(const CToolFigure& f)
{
    Vertices v;
    for (int i = 0; i < f.m_nPoints; ++i) {
        v.emplace_back(f.m_points[i].x, f.m_points[i].y);
    }
    return v;
}

// What a Down with `shape` at (x, y) paints on a fresh picture.
PixelSet StampPixels(int shape, int x, int y)
{
    // The same size as the canvas in the sweep test, which looks for these pixels at the same
    // positions in its own painting.
    ToolCanvas canvas(80, 80);
    CBrushTool brush(&canvas.doc, kBlack, shape);
    CRect dirty;
    brush.Down(dirty, x, y);
    return canvas.Painted();
}

} // namespace

// Vertices are the outermost pixels themselves, while the dirty rectangle ends one past them.
// Shape 5 at (10, 10) spans 8 to 11, so its rectangle ends at 12. The tips are even in width and
// so reach one pixel further to the left and top of the point than to the right and bottom.
TEST(BrushTool, StampsFollowTheTipTable)
{
    struct Case {
        int shape;
        Vertices vertices;
        CRect dirty;
    };
    const Case cases[] = {
        {4, {{9, 9}, {10, 9}, {10, 10}, {9, 10}}, {9, 9, 11, 11}},
        {5, {{8, 8}, {11, 8}, {11, 11}, {8, 11}}, {8, 8, 12, 12}},
        {6, {{6, 6}, {13, 6}, {13, 13}, {6, 13}}, {6, 6, 14, 14}},
        {7, {{10, 9}, {9, 10}}, {9, 9, 11, 11}},
        {8, {{11, 8}, {8, 11}}, {8, 8, 12, 12}},
        {9, {{13, 6}, {6, 13}}, {6, 6, 14, 14}},
        {10, {{9, 9}, {10, 10}}, {9, 9, 11, 11}},
        {11, {{8, 8}, {11, 11}}, {8, 8, 12, 12}},
        {12, {{6, 6}, {13, 13}}, {6, 6, 14, 14}},
    };
    for (const Case& c : cases) {
        const CToolFigure f = CBrushTool::StampFigure(c.shape, 10, 10);
        EXPECT_EQ(VerticesOf(f), c.vertices) << "shape " << c.shape;
        EXPECT_EQ(f.m_rcDirty, c.dirty) << "shape " << c.shape;
        EXPECT_EQ(f.m_nEllipses, 0) << "shape " << c.shape;
    }
    // Pairs of shape and diameter. The half is a whole-number division: diameter 3 gives h = 1 and
    // the ellipse (9, 9, 12, 12).
    const int circleSizes[3][2] = {{1, 3}, {2, 4}, {3, 8}};
    for (const auto& [shape, k] : circleSizes) {
        const CToolFigure f = CBrushTool::StampFigure(shape, 10, 10);
        const int h = k / 2;
        ASSERT_EQ(f.m_nEllipses, 1) << "shape " << shape;
        EXPECT_EQ(f.m_rcEllipses[0], CRect(10 - h, 10 - h, 10 - h + k, 10 - h + k)) << "shape " << shape;
        // For circles the dirty rectangle ends one past the ellipse's own exclusive edge, so
        // diameter 3 ends at 13 and not at 12.
        EXPECT_EQ(f.m_rcDirty, CRect(10 - h, 10 - h, 10 - h + k + 1, 10 - h + k + 1)) << "shape " << shape;
        EXPECT_EQ(f.m_nPoints, 0) << "shape " << shape;
    }
}

TEST(BrushTool, DownPaintsTheTip)
{
    ToolCanvas canvas;
    CBrushTool brush(&canvas.doc, kRed, 1);
    CRect dirty;
    brush.Down(dirty, 10, 10);
    EXPECT_EQ(dirty, CRect(9, 9, 13, 13));
    const PixelSet circle = canvas.Painted();
    EXPECT_TRUE(circle.count({10, 10}));
    // Tighter than the reported rectangle: the painted circle stays in columns and rows 9 to 11.
    EXPECT_TRUE(Outside(circle, CRect(9, 9, 12, 12)).empty());
    EXPECT_EQ(canvas.At(10, 10), kRed);
    EXPECT_TRUE(canvas.doc.IsModified());

    EXPECT_EQ(StampPixels(5, 10, 10), RectPixels(CRect(8, 8, 12, 12)));
    // Both end points of a diagonal tip are painted, so a tip spanning 8 to 11 leaves four pixels.
    EXPECT_EQ(StampPixels(8, 10, 10), (PixelSet{{11, 8}, {10, 9}, {9, 10}, {8, 11}}));
    EXPECT_EQ(StampPixels(11, 10, 10), (PixelSet{{8, 8}, {9, 9}, {10, 10}, {11, 11}}));
}

TEST(BrushTool, CircularOffsetsSwitchAtThirtyDegrees)
{
    struct Case {
        int dx, dy, u, v;
    };
    // 3 dy^2 > dx^2 gives u = h; 3 dx^2 > dy^2 gives v = h. 7:4 and 2:1 lie just
    // flatter than 30 degrees (48 < 49, 3 < 4); 5:3 just steeper (75 > 9, 27 > 25).
    const Case cases[] = {
        {10, 0, 0, 4}, {0, 10, 4, 0},  {1, 1, 4, 4},   {-3, 3, 4, 4},  {2, 1, 0, 4},   {-2, -1, 0, 4},
        {7, 4, 0, 4},  {7, -4, 0, 4},  {4, 7, 4, 0},   {-4, 7, 4, 0},  {5, 3, 4, 4},   {3, 5, 4, 4},
        {1, 2, 4, 0},  {26, 15, 0, 4}, {15, 26, 4, 0}, {97, 56, 0, 4}, {56, 97, 4, 0},
    };
    // The rule uses squares, so signs make no difference. The large pairs sit right at the switch:
    // for (97, 56), 3 * 56 * 56 = 9408 is just under 97 * 97 = 9409, so u stays 0. An approximate
    // slope could easily tip such a case the wrong way.
    for (const Case& c : cases) {
        const CSize uv = CBrushTool::SweepOffsets(c.dx, c.dy, 4);
        EXPECT_EQ(uv, CSize(c.u, c.v)) << c.dx << ", " << c.dy;
    }
    // The last argument is the offset handed back, not a fixed 4.
    EXPECT_EQ(CBrushTool::SweepOffsets(1, 1, 1), CSize(1, 1));
}

TEST(BrushTool, CircularSweepJoinsTheTwoCircles)
{
    // Shape 3 has diameter 8, so h = 4, and a level move gives u = 0, v = 4. The quadrilateral's
    // corners are (10 - u, 10 + v - 1) = (10, 13) and (10 + u - 1, 10 - v) = (9, 6), then the same
    // two moved by 10. The - 1 is there because the circle's last pixel on the far side is 13, not
    // 14. The circle at the new point comes first in the list.
    const CToolFigure across = CBrushTool::SweepFigure(3, CPoint(10, 10), 20, 10);
    ASSERT_EQ(across.m_nEllipses, 2);
    EXPECT_EQ(across.m_rcEllipses[0], CRect(16, 6, 24, 14));
    EXPECT_EQ(across.m_rcEllipses[1], CRect(6, 6, 14, 14));
    EXPECT_EQ(VerticesOf(across), (Vertices{{10, 13}, {9, 6}, {19, 6}, {20, 13}}));
    EXPECT_EQ(across.m_rcDirty, CRect(6, 6, 25, 15));

    // Here u and v are both 4, so the corners (6, 13) and (13, 6) lie across the direction of the
    // move.
    const CToolFigure diagonal = CBrushTool::SweepFigure(3, CPoint(10, 10), 20, 20);
    EXPECT_EQ(VerticesOf(diagonal), (Vertices{{6, 13}, {13, 6}, {23, 16}, {16, 23}}));
    EXPECT_EQ(diagonal.m_rcDirty, CRect(6, 6, 25, 25));

    // Up and to the right takes the other vertex order.
    const CToolFigure rising = CBrushTool::SweepFigure(3, CPoint(10, 20), 20, 10);
    // The corners now have to lie on the other diagonal, (6, 16) and (13, 23); those used for a
    // falling move would lie along the path and give the band no width.
    EXPECT_EQ(VerticesOf(rising), (Vertices{{6, 16}, {13, 23}, {23, 13}, {16, 6}}));
    EXPECT_EQ(rising.m_rcDirty, CRect(6, 6, 25, 25));
}

// Shape 5 (k = 4, h = 2) from (20, 20), whose square has its corner at (18, 18).
TEST(BrushTool, SquareSweepTakesTheHexagonOfItsDirection)
{
    // The hexagon takes three corners from each square and leaves out the two facing inward.
    // Moving right and down to (25, 23) puts the new square at 23 to 26 by 21 to 24, and the
    // corners (21, 21) and (23, 21) drop out. The list starts at the top left corner of the higher
    // square and runs clockwise on screen, so upward moves begin with the new square.
    struct Case {
        const char* name;
        CPoint to;
        Vertices vertices;
        CRect dirty;
    };
    const Case cases[] = {
        {"right and down",
         {25, 23},
         {{18, 18}, {21, 18}, {26, 21}, {26, 24}, {23, 24}, {18, 21}},
         {18, 18, 27, 25}},
        {"up and right",
         {25, 16},
         {{23, 14}, {26, 14}, {26, 17}, {21, 21}, {18, 21}, {18, 18}},
         {18, 14, 27, 22}},
        {"up and left",
         {15, 16},
         {{13, 14}, {16, 14}, {21, 18}, {21, 21}, {18, 21}, {13, 17}},
         {13, 14, 22, 22}},
        {"left and down",
         {15, 23},
         {{18, 18}, {21, 18}, {21, 21}, {16, 24}, {13, 24}, {13, 21}},
         {13, 18, 22, 25}},
    };
    for (const Case& c : cases) {
        const CToolFigure f = CBrushTool::SweepFigure(5, CPoint(20, 20), c.to.x, c.to.y);
        EXPECT_EQ(VerticesOf(f), c.vertices) << c.name;
        EXPECT_EQ(f.m_rcDirty, c.dirty) << c.name;
    }
}

TEST(BrushTool, DiagonalSweepsJoinTheTwoSegments)
{
    // The order is old start, new start, new end, old end. Listing both ends of one segment and
    // then both starts and ends of the other in the same order would make the outline cross
    // itself.
    const CToolFigure forward = CBrushTool::SweepFigure(9, CPoint(20, 20), 30, 25);
    EXPECT_EQ(VerticesOf(forward), (Vertices{{23, 16}, {33, 21}, {26, 28}, {16, 23}}));
    EXPECT_EQ(forward.m_rcDirty, CRect(16, 16, 34, 29));

    const CToolFigure backward = CBrushTool::SweepFigure(12, CPoint(20, 20), 30, 25);
    EXPECT_EQ(VerticesOf(backward), (Vertices{{16, 16}, {26, 21}, {33, 28}, {23, 23}}));
    EXPECT_EQ(backward.m_rcDirty, CRect(16, 16, 34, 29));
}

// Every tip in every direction: the move covers the tip at both ends and paints
// nothing outside the rectangle it reports.
TEST(BrushTool, EverySweepCoversBothTipsInsideItsRectangle)
{
    // The 9-pixel moves are longer than the widest tip, which is 8, so the tips at the two ends do
    // not overlap; the final one-pixel move covers the case where they nearly coincide.
    const CPoint moves[] = {{9, 0},  {9, 4},   {9, 9},   {4, 9},   {0, 9},  {-4, 9}, {-9, 9}, {-9, 4},
                            {-9, 0}, {-9, -4}, {-9, -9}, {-4, -9}, {0, -9}, {4, -9}, {9, -9}, {1, 0}};
    for (int shape = 1; shape <= 12; ++shape) {
        for (const CPoint& m : moves) {
            // Far enough from the border that nothing is clipped: 9 for the move and 4 for the tip
            // stay well inside 80 pixels.
            const CPoint from(40, 40);
            const CPoint to = from + m;
            ToolCanvas canvas(80, 80);
            CBrushTool brush(&canvas.doc, kBlack, shape);
            CRect dirty;
            brush.Down(dirty, from.x, from.y);
            // Wipes the tip painted by Down, so the starting tip found below must come from Move
            // itself.
            canvas.Clear();
            brush.Move(dirty, to.x, to.y);

            const PixelSet painted = canvas.Painted();
            const std::string where =
                "shape " + std::to_string(shape) + " by " + std::to_string(m.x) + ", " + std::to_string(m.y);
            EXPECT_TRUE(Outside(painted, dirty).empty()) << where;
            EXPECT_TRUE(Contains(painted, StampPixels(shape, from.x, from.y))) << where;
            EXPECT_TRUE(Contains(painted, StampPixels(shape, to.x, to.y))) << where;
            EXPECT_EQ(brush.m_ptLast, to) << where;
        }
    }
}

TEST(BrushTool, ShapesOutsideTheTableMarkTheDocumentButPaintNothing)
{
    for (int shape : {0, 13, -1}) {
        ToolCanvas canvas;
        CBrushTool brush(&canvas.doc, kBlack, shape);
        // Starts out non-empty, so the null rectangle below shows that Down resets it even when it
        // paints nothing.
        CRect dirty(1, 1, 5, 5);
        brush.Down(dirty, 20, 20);
        EXPECT_TRUE(dirty.IsRectNull()) << "shape " << shape;
        EXPECT_TRUE(canvas.doc.IsModified()) << "shape " << shape;

        // Down marks the document even for an unknown shape. The flag is reset so that Move, which
        // still stores the new point, can be seen not to mark it.
        canvas.doc.SetModifiedFlag(false);
        brush.Move(dirty, 30, 25);
        EXPECT_TRUE(dirty.IsRectNull()) << "shape " << shape;
        EXPECT_EQ(brush.m_ptLast, CPoint(30, 25)) << "shape " << shape;
        EXPECT_TRUE(canvas.Painted().empty()) << "shape " << shape;
        EXPECT_FALSE(canvas.doc.IsModified()) << "shape " << shape;
    }
}

TEST(BrushTool, MoveToTheLastPointDoesNothing)
{
    ToolCanvas canvas;
    CBrushTool brush(&canvas.doc, kBlack, 3);
    CRect dirty;
    brush.Down(dirty, 20, 20);
    // Without this the circle from Down would still count as painted in the last check.
    canvas.Clear();
    brush.Move(dirty, 20, 20);
    EXPECT_TRUE(dirty.IsRectNull());
    brush.Timer(dirty);
    EXPECT_TRUE(dirty.IsRectNull());
    EXPECT_TRUE(canvas.Painted().empty());
}
