// The selection tool: rubber bands, moving and resizing the frame, and what the canvas,
// the history and the screen hold afterwards.
#include "view/selection_fixture.h"

namespace {
// The canvas after a piece cut from `hole` was placed with its top-left at `at`.
auto Moved(CRect hole, CPoint at)
{
    return [=](int x, int y) {
        CRect piece(at.x, at.y, at.x + hole.Width(), at.y + hole.Height());
        if (piece.PtInRect(CPoint(x, y)))
            return Pattern(x - at.x + hole.left, y - at.y + hole.top);
        return hole.PtInRect(CPoint(x, y)) ? kWhite : Pattern(x, y);
    };
}
} // namespace

class SelectionMove : public SelectionFixture {
protected:
    std::string Begin()
    {
        return "start " + Picture("p.bmp", 60, 40) + "\n" + CommandLine(ID_TOOL_SELECT) +
               Drag(10, 10, 30, 25);
    }
};

TEST_F(SelectionMove, DraggedOutPieceMovesLeavingAHoleAndOneUndoStep)
{
    std::string script = Begin();
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(Selection(), CRect(10, 10, 30, 25));
    EXPECT_EQ(View()->m_piece.Width(), 20);
    EXPECT_EQ(View()->m_piece.Height(), 15);
    EXPECT_TRUE(View()->m_bUndoPending);
    EXPECT_FALSE(Doc()->IsModified()) << "marking a piece changes nothing yet";
    EXPECT_FALSE(Doc()->CanUndo());
    ExpectPicture(Pattern, "after the band");

    script += Drag(15, 15, 25, 20);
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(Selection(), CRect(20, 15, 40, 30));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(Doc()->CanUndo());
    EXPECT_FALSE(View()->m_bUndoPending);
    ExpectPicture(Moved(CRect(10, 10, 30, 25), CPoint(20, 15)), "first move");

    script += Drag(25, 20, 35, 20);
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(Selection(), CRect(30, 15, 50, 30));
    ExpectPicture(Moved(CRect(10, 10, 30, 25), CPoint(30, 15)), "second move, without trails");
    EXPECT_EQ(View()->m_bPressed, false);

    // The one undo step is the picture from before the first move.
    script += CommandLine(ID_EDIT_UNDO);
    ASSERT_EQ(Run(script), 0) << err.str();
    ExpectPicture(Pattern, "undone");
    EXPECT_EQ(View()->m_pTracker, nullptr);
}

TEST_F(SelectionMove, TapOnTheFrameWithoutMovingChangesNothing)
{
    ASSERT_EQ(Run(Begin() + "view down 15 15\nview up 15 15\n"), 0) << err.str();
    EXPECT_EQ(Selection(), CRect(10, 10, 30, 25));
    EXPECT_TRUE(View()->m_bUndoPending);
    EXPECT_FALSE(Doc()->CanUndo());
    EXPECT_FALSE(Doc()->IsModified());
    ExpectPicture(Pattern, "after the tap");
}

TEST_F(SelectionMove, TapOutsideEndsTheSelectionAndStartsANewBand)
{
    std::string script = Begin() + Drag(15, 15, 25, 20) + Drag(45, 5, 55, 15);
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(Selection(), CRect(45, 5, 55, 15));
    // The moved piece stays where it was put; the new band took its pixels from there.
    ExpectPicture(Moved(CRect(10, 10, 30, 25), CPoint(20, 15)), "after the new band");
    EXPECT_EQ(View()->m_piece.ReadPixel(0, 0), Pattern(45, 5));

    // A tap outside without a drag leaves no frame at all.
    ASSERT_EQ(Run(script + "view down 2 35\nview up 2 35\n"), 0) << err.str();
    EXPECT_EQ(View()->m_pTracker, nullptr);
    EXPECT_TRUE(View()->m_piece.IsEmpty());
    EXPECT_TRUE(View()->m_under.Empty());
}

TEST_F(SelectionMove, ResizingFromTheBottomRightHandleChangesNoPixelButCountsAsAMove)
{
    // The frame (10, 10, 30, 25) has its bottom-right handle zone at (27..30, 22..25).
    std::string script = Begin() + Drag(29, 24, 45, 35);
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(Selection(), CRect(10, 10, 46, 36));
    ExpectPicture(Pattern, "after the resize");
    EXPECT_TRUE(Doc()->CanUndo());
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(SelectionMove, PieceReachingPastAShrunkFrameIsRepaintedWhereItLands)
{
    // Shrink the frame to 10 x 8, then move it: the 20 x 15 piece keeps its size.
    std::string script = Begin() + Drag(29, 24, 19, 17) + Drag(15, 14, 35, 24);
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(Selection(), CRect(30, 20, 40, 28));
    ExpectPicture(Moved(CRect(10, 10, 30, 25), CPoint(30, 20)), "piece at the frame's corner");
    std::string first;
    int bad = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            // The frame's dashes cover its hit rectangle's edges.
            if (CRect(29, 19, 41, 29).PtInRect(CPoint(x, y)) && !CRect(30, 20, 40, 28).PtInRect(CPoint(x, y)))
                continue;
            if (Screen(x, y) != Pixel(x, y) && bad++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
        }
    EXPECT_EQ(bad, 0) << "the screen shows the canvas; first difference at " << first;
}

TEST_F(SelectionMove, RubberBandPastThePictureIsCutBack)
{
    struct Case {
        int x0, y0, x1, y1;
        CRect expect;
    } cases[] = {
        {50, 30, 90, 70, CRect(50, 30, 60, 40)},
        {20, 20, 5, 100, CRect(5, 20, 20, 40)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run("start " + Picture("p.bmp", 60, 40) + "\n" + CommandLine(ID_TOOL_SELECT) +
                      Drag(c.x0, c.y0, c.x1, c.y1)),
                  0)
            << err.str();
        EXPECT_EQ(Selection(), c.expect);
        EXPECT_EQ(View()->m_piece.Width(), c.expect.Width());
        EXPECT_EQ(View()->m_piece.Height(), c.expect.Height());
        EXPECT_EQ(View()->m_piece.ReadPixel(0, 0), Pattern(c.expect.left, c.expect.top));
    }
}

TEST_F(SelectionMove, AtZoomTheBandAndTheMovesWorkInWholeCanvasPixels)
{
    // Zoom 2, scrolled by (10, 0): window x maps to canvas (x + 10) / 2.
    std::string script = "start " + Picture("p.bmp", 250, 40) + "\nzoom 2\nscroll 10 0\n" +
                         CommandLine(ID_TOOL_SELECT) + Drag(10, 10, 30, 30) + Drag(20, 20, 25, 24);
    ASSERT_EQ(Run(script), 0) << err.str();
    ASSERT_EQ(View()->GetDeviceScrollPosition(), CPoint(10, 0));
    // The band (10, 10, 30, 30) is canvas (10, 5, 20, 15); moved by (5, 4) window pixels
    // its top-left lands at canvas ((15 + 10) / 2, 14 / 2) = (12, 7).
    EXPECT_EQ(Selection(), CRect(15, 14, 35, 34));
    ExpectPicture(Moved(CRect(10, 5, 20, 15), CPoint(12, 7)), "moved at zoom 2");
}

TEST_F(SelectionMove, ScrollingKeepsTheFrameOverTheSamePixels)
{
    std::string script = "start " + Picture("p.bmp", 250, 40) + "\nzoom 2\n" + CommandLine(ID_TOOL_SELECT) +
                         Drag(10, 10, 30, 30);
    ASSERT_EQ(Run(script + "scroll 30 0\n"), 0) << err.str();
    EXPECT_EQ(Selection(), CRect(-20, 10, 0, 30));
    // Asked past the end, the view scrolls only as far as it can; so does the frame.
    ASSERT_EQ(Run(script + "scroll 30 0\nscroll 100000 0\n"), 0) << err.str();
    int sx = View()->GetDeviceScrollPosition().x;
    ASSERT_GT(sx, 30);
    ASSERT_LT(sx, 100000);
    EXPECT_EQ(Selection(), CRect(10 - sx, 10, 30 - sx, 30));
}

TEST_F(SelectionMove, StateReportsTheFrameInWindowCoordinates)
{
    ASSERT_EQ(Run(Begin() + "state\n" + CommandLine(ID_TOOL_PEN) + "state\n"), 0) << err.str();
    std::string text = out.str();
    EXPECT_NE(text.find("\"selection\": [10, 10, 30, 25]"), std::string::npos) << text.substr(0, 2000);
    EXPECT_NE(LastState().find("\"selection\": null"), std::string::npos) << "a tool switch ends it";
}

TEST_F(SelectionMove, EndingTheFrameAtThePictureEdgeLeavesNoDashesOnTheSurround)
{
    // Select All frames (-1, -1, 61, 41); its right and bottom edges lie on the gray.
    std::string script = "start " + Picture("p.bmp", 60, 40) + "\n" + CommandLine(ID_EDIT_SELECT_ALL);
    ASSERT_EQ(Run(script), 0) << err.str();
    bool dashed = false;
    for (int y = 0; y < 40; ++y)
        dashed = dashed || Screen(60, y) == RGB(0, 0, 0);
    ASSERT_TRUE(dashed) << "the frame shows on the surround";
    ASSERT_EQ(Run(script + CommandLine(ID_TOOL_PEN)), 0) << err.str();
    for (int y = 0; y < 45; ++y)
        EXPECT_EQ(Screen(60, y), RGB(0x80, 0x80, 0x80)) << y;
    for (int x = 0; x < 65; ++x)
        EXPECT_EQ(Screen(x, 40), RGB(0x80, 0x80, 0x80)) << x;
}

TEST_F(SelectionMove, AWholePictureCommandEndsTheSelectionSoNoLaterMoveUndoesIt)
{
    // Moved piece, then Flip Horizontal: a further drag must not bring back the
    // unflipped picture from the selection's work copy.
    std::string script = Begin() + Drag(15, 15, 25, 20) + CommandLine(ID_IMAGE_FLIP_H);
    ASSERT_EQ(Run(script), 0) << err.str();
    auto moved = Moved(CRect(10, 10, 30, 25), CPoint(20, 15));
    auto flipped = [&](int x, int y) { return moved(59 - x, y); };
    ExpectPicture(flipped, "flipped");
    EXPECT_EQ(View()->m_pTracker, nullptr);

    ASSERT_EQ(Run(script + Drag(25, 20, 35, 20)), 0) << err.str();
    ExpectPicture(flipped, "a drag after the flip");
}

// A Clear after moves is a step of its own: Undo gives back the moved piece first, then
// the picture from before the selection; Redo walks forward the same way. The piece
// travels tiles away from its hole, so each step must have kept both places.
TEST_F(SelectionMove, ClearAfterAMoveIsAStepOfItsOwn)
{
    const CRect hole(10, 10, 30, 25);
    const CPoint at(130, 95);
    std::string script = "start " + Picture("big.bmp", 200, 150) + "\n" + CommandLine(ID_TOOL_SELECT) +
                         Drag(10, 10, 30, 25) + Drag(15, 15, 60, 40) + Drag(60, 40, 135, 100) +
                         CommandLine(ID_EDIT_CLEAR);
    ASSERT_EQ(Run(script), 0) << err.str();
    // The piece goes, and what lay under it where it was moved to shows again.
    auto cleared = [&](int x, int y) { return hole.PtInRect(CPoint(x, y)) ? kWhite : Pattern(x, y); };
    ExpectPicture(cleared, "cleared");
    EXPECT_EQ(Doc()->m_history.UndoCount(), 2u);
    Doc()->OnEditUndo();
    ExpectPicture(Moved(hole, at), "the moved piece back");
    Doc()->OnEditUndo();
    ExpectPicture(Pattern, "before the selection");
    Doc()->OnEditRedo();
    ExpectPicture(Moved(hole, at), "moved again");
    Doc()->OnEditRedo();
    ExpectPicture(cleared, "cleared again");
}

// Inside its hole the background is one colour: a piece moved over its own hole keeps
// nothing of it, so a Select All's move holds no copy of the picture for what lies
// beneath; moved again, the hole shows where the piece was.
TEST_F(SelectionMove, WhatLiesUnderThePieceInsideItsHoleIsFilledAgainNotKept)
{
    std::string script = "start " + Picture("big.bmp", 200, 150) + "\n" + CommandLine(ID_EDIT_SELECT_ALL) +
                         Drag(50, 50, 60, 55);
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(View()->m_under.Count(), 0u) << "every tile under the piece lies in the hole";
    auto moved = [](int dx, int dy) {
        return [=](int x, int y) { return x >= dx && y >= dy ? Pattern(x - dx, y - dy) : kWhite; };
    };
    ExpectPicture(moved(10, 5), "the whole picture moved");
    // Further on: what the piece leaves is the hole's white again.
    script += Drag(60, 55, 70, 65);
    ASSERT_EQ(Run(script), 0) << err.str();
    ExpectPicture(moved(20, 15), "moved on, the hole white");
    Doc()->OnEditUndo();
    ExpectPicture(Pattern, "undone");
}
