/*
 * Checks the pen's one-pixel line through Down, Move, Up and Timer, together with the dirty
 * rectangle each returns. Down paints a dot, marks the document and stores the point; Move and Up
 * draw from the stored point to the new one.
 */
#include "tools/pen_tool.h"

#include <gtest/gtest.h>

#include "tool_test_canvas.h"

TEST(PenTool, TapPaintsOnePixelAndMarksTheDocument)
{
    ToolCanvas canvas;
    CPenTool pen(&canvas.doc, kRed);
    // Starts with unrelated values, so the test fails if Down adds to the caller's rectangle
    // instead of replacing it.
    CRect dirty(1, 2, 3, 4);

    EXPECT_EQ(&pen.Down(dirty, 10, 12), &dirty);
    EXPECT_EQ(dirty, CRect(10, 12, 11, 13));
    EXPECT_EQ(canvas.Painted(), (PixelSet{{10, 12}}));
    EXPECT_EQ(canvas.At(10, 12), kRed);
    EXPECT_TRUE(canvas.doc.IsModified());
    EXPECT_EQ(pen.m_ptLast, CPoint(10, 12));
}

TEST(PenTool, MoveDrawsAConnectedLineIncludingBothEnds)
{
    ToolCanvas canvas;
    CPenTool pen(&canvas.doc, kBlack);
    CRect dirty;
    pen.Down(dirty, 10, 10);
    canvas.doc.SetModifiedFlag(false);

    pen.Move(dirty, 5, 20);

    // Right and bottom are exclusive: columns 5 to 10 and rows 10 to 20 give edges 11 and 21.
    EXPECT_EQ(dirty, CRect(5, 10, 11, 21));
    const PixelSet painted = canvas.Painted();
    EXPECT_TRUE(painted.count({10, 10}));
    EXPECT_TRUE(painted.count({5, 20}));
    EXPECT_TRUE(Outside(painted, dirty).empty());
    // A one-pixel line steeper than 45 degrees has exactly one pixel per row.
    for (int y = 10; y <= 20; ++y) {
        int inRow = 0;
        for (const auto& p : painted) {
            inRow += p.second == y;
        }
        EXPECT_EQ(inRow, 1) << "row " << y;
    }
    EXPECT_EQ(pen.m_ptLast, CPoint(5, 20));
    // Move leaves the mark alone; Down has already set it for the stroke.
    EXPECT_FALSE(canvas.doc.IsModified());
}

TEST(PenTool, MoveToTheLastPointDoesNothing)
{
    ToolCanvas canvas;
    CPenTool pen(&canvas.doc, kBlack);
    CRect dirty;
    pen.Down(dirty, 7, 7);
    canvas.Clear();

    pen.Move(dirty, 7, 7);

    EXPECT_TRUE(dirty.IsRectNull());
    EXPECT_TRUE(canvas.Painted().empty());
}

TEST(PenTool, UpDrawsTheLastSegmentAndTimerNothing)
{
    ToolCanvas canvas;
    CPenTool pen(&canvas.doc, kBlack);
    CRect dirty;
    pen.Down(dirty, 3, 3);
    pen.Move(dirty, 6, 3);

    pen.Up(dirty, 9, 3);
    // Covers the last segment only, x = 6 to 9, while the map below shows the whole stroke from 3
    // to 9.
    EXPECT_EQ(dirty, CRect(6, 3, 10, 4));
    EXPECT_EQ(canvas.Map(CRect(2, 2, 11, 5)), ".........\n"
                                              ".#######.\n"
                                              ".........\n");

    dirty.SetRect(1, 1, 2, 2);
    pen.Timer(dirty);
    EXPECT_TRUE(dirty.IsRectNull());
}
