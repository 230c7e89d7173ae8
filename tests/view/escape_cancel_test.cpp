// Escape during a drag gives it up: a shape's rubber band or a selection's frame goes,
// nothing is drawn and no undo step is left.
#include "ids/daubery_ids.h"
#include "view/selection_fixture.h"

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
} // namespace

class EscapeCancel : public SelectionFixture {
protected:
    // The view shows the picture as it is over x0..x1-1 by y0..y1-1 (zoom 1, unscrolled).
    void ExpectScreenShowsPicture(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ASSERT_EQ(Screen(x, y), Pixel(x, y)) << x << "," << y;
    }
    void ExpectPictureIs(COLORREF (*paint)(int, int), int w, int h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(Pixel(x, y), paint(x, y)) << x << "," << y;
    }
};

TEST_F(EscapeCancel, ShapeDragLeavesNoBandNoFigureAndNoUndo)
{
    for (UINT tool : {ID_TOOL_LINE, ID_TOOL_RECT, ID_TOOL_ROUNDRECT, ID_TOOL_ELLIPSE}) {
        SCOPED_TRACE(tool);
        // Moves and the lift after Escape belong to no drag.
        ASSERT_EQ(Run("start " + Picture("p.bmp", 120, 100) + "\ncommand " + std::to_string(tool) +
                      "\nview down 20 20\nview move 80 60\nkey Escape\nview move 100 90\nview up 100 90\n"),
                  0)
            << err.str();
        EXPECT_FALSE(View()->m_bPressed);
        EXPECT_FALSE(Doc()->CanUndo());
        EXPECT_FALSE(Doc()->IsModified());
        ExpectPictureIs(Pattern, 120, 100);
        ExpectScreenShowsPicture(0, 0, 120, 100);
    }
}

TEST_F(EscapeCancel, GivenUpShapeKeepsTheUndoStepBeforeIt)
{
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) + "view drag 10 10 50 10\n" +
                  CommandLine(ID_TOOL_RECT) +
                  "view down 20 20\n"
                  "view move 80 60\nkey Escape\nview up 80 60\n"),
              0)
        << err.str();
    EXPECT_TRUE(Doc()->CanUndo());
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Pixel(20, 40), kWhite);
    ASSERT_EQ(Pixel(30, 10), kBlack);
    // Undo still takes back the pen stroke.
    Frame()->OnCommand(ID_EDIT_UNDO, 0);
    EXPECT_EQ(Pixel(30, 10), kWhite);
}

TEST_F(EscapeCancel, NewSelectionFrameGoes)
{
    ASSERT_EQ(Run("start " + Picture("p.bmp", 120, 100) + "\n" + CommandLine(ID_TOOL_SELECT) +
                  "view down 20 20\nview move 60 60\nkey Escape\nview move 70 70\n"
                  "view up 70 70\n"),
              0)
        << err.str();
    EXPECT_EQ(View()->m_pTracker, nullptr);
    EXPECT_FALSE(Doc()->CanUndo());
    ExpectPictureIs(Pattern, 120, 100);
    ExpectScreenShowsPicture(0, 0, 120, 100);
}

TEST_F(EscapeCancel, MovedSelectionFrameStaysWithItsPiece)
{
    ASSERT_EQ(Run("start " + Picture("p.bmp", 120, 100) + "\n" + CommandLine(ID_TOOL_SELECT) +
                  Drag(20, 20, 60, 60) + "view down 40 40\nview move 90 80\nkey Escape\nview up 90 80\n"),
              0)
        << err.str();
    EXPECT_EQ(Selection(), CRect(20, 20, 60, 60));
    EXPECT_FALSE(Doc()->CanUndo());
    EXPECT_FALSE(Doc()->IsModified());
    ExpectPictureIs(Pattern, 120, 100);
    // Away from the frame the view shows the picture; no outline was left behind.
    ExpectScreenShowsPicture(65, 0, 120, 100);
}
