// The program end to end on the headless window system: start-up, the new picture,
// pen strokes at every zoom, undo toggling, the bar toggles and the keys that do nothing.
#include "ids/daubery_ids.h"
#include "support/script_fixture.h"

namespace {
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// Canvas offsets of the view inside the main window with both palettes shown.
constexpr int kViewLeft = 50;
// The command bar and the colour bar both lie above the view. With the colour bar hidden, 25 rows
// remain above it, so 33 of these 58 belong to the colour bar.
constexpr int kViewTop = 58;
} // namespace

// Tests run a script and then look at the program it leaves behind through Frame(), View() and
// Doc(), or go on by calling handlers directly. Each further Run with `start` begins again with a
// new picture, so strokes and undo steps do not carry over; fetch the view and document pointers
// again after it.
class Skeleton : public ScriptFixture {};

TEST_F(Skeleton, NewPictureIsFourFifthsOfTheViewAndWhite)
{
    struct Case {
        int w, h;
    } cases[] = {{480, 640}, {640, 480}, {290, 326}, {800, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ASSERT_EQ(Run("window " + std::to_string(c.w) + " " + std::to_string(c.h) + "\nstart\n"), 0)
            << err.str();
        CRect client;
        View()->GetClientRect(&client);
        EXPECT_EQ(client.Width(), c.w - kViewLeft);
        EXPECT_EQ(client.Height(), c.h - kViewTop);
        const CDIBSectionLiteEx& pic = Doc()->m_picture;
        // The multiplication comes first and the division cuts off the rest. A 290 by 326 window
        // leaves a view of 240 by 268; 4 * 268 / 5 = 1072 / 5 = 214, while dividing first would
        // give 212.
        EXPECT_EQ(pic.Width(), 4 * client.Width() / 5);
        EXPECT_EQ(pic.Height(), 4 * client.Height() / 5);
        EXPECT_EQ(pic.BitCount(), 24);
        EXPECT_EQ(Pixel(0, 0), kWhite);
        EXPECT_EQ(Pixel(pic.Width() - 1, pic.Height() - 1), kWhite);
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_FALSE(Doc()->CanUndo());
        EXPECT_EQ(Frame()->GetWindowText(), "Untitled");
    }
}

TEST_F(Skeleton, StartStateMatchesTheDefaults)
{
    // Undo is asked for twice with nothing to undo, once by key and once by command. Neither may
    // fail the script or change the state checked below.
    ASSERT_EQ(Run("start\nkey Ctrl+Z\n" + CommandLine(ID_EDIT_UNDO) + "state\n"), 0) << err.str();
    std::string s = LastState();
    EXPECT_NE(s.find("\"tool\": " + std::to_string(ID_TOOL_BRUSH)), std::string::npos);
    EXPECT_NE(s.find(StateKey(ID_EDIT_UNDO) + " false"), std::string::npos) << "Undo is disabled at start";
    EXPECT_NE(s.find("\"canUndo\": false"), std::string::npos);
    EXPECT_EQ(Frame()->m_nBrushShape, 2);
    EXPECT_EQ(Frame()->m_crFore, kBlack);
}

// A horizontal pen stroke through the view at each zoom lands on the canvas pixels
// under the stylus, and only there.
TEST_F(Skeleton, PenStrokeAtEveryZoom)
{
    for (int zoom : {1, 2, 4}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        std::string z = std::to_string(zoom);
        // Canvas (5, 7) to (25, 7), in view window coordinates at this zoom.
        std::string x0 = std::to_string(5 * zoom), x1 = std::to_string(25 * zoom),
                    y = std::to_string(7 * zoom + zoom / 2);
        // The zoom is set before the drag because the coordinates are already scaled for it. Half
        // a zoom step is added to y to hit the middle of the enlarged pixel: at zoom 4, y is 28 +
        // 2 = 30, and 30 / 4 is row 7 again.
        ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) + "zoom " + z + "\nview drag " + x0 + " " + y +
                      " " + x1 + " " + y + " 5\n"),
                  0)
            << err.str();
        for (int x = 5; x <= 25; ++x)
            EXPECT_EQ(Pixel(x, 7), kBlack) << "x " << x;
        // One pixel beyond each end and one row above and below must stay white, so the stroke is
        // neither too long nor thicker than one pixel.
        EXPECT_EQ(Pixel(4, 7), kWhite);
        EXPECT_EQ(Pixel(26, 7), kWhite);
        EXPECT_EQ(Pixel(15, 6), kWhite);
        EXPECT_EQ(Pixel(15, 8), kWhite);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_TRUE(Doc()->CanUndo());
        // What the window shows is the canvas, zoomed.
        HBITMAP surface = Frame()->GetSurface();
        // Reads the window's own surface, four bytes to a pixel with blue first, hence the
        // reversed order for RGB. At zoom 4, canvas (10, 7) is row 58 + 28 = 86 and column 50 + 40
        // = 90, so byte 360 of that row. The sum holds only while the view is not scrolled.
        auto screen = [&](int cx, int cy) {
            const BYTE* row = surface->Row(kViewTop + cy * zoom);
            const BYTE* p = row + 4 * (kViewLeft + cx * zoom);
            return RGB(p[2], p[1], p[0]);
        };
        EXPECT_EQ(screen(10, 7), kBlack);
        EXPECT_EQ(screen(10, 9), kWhite);
    }
}

// At zoom 1 the pen follows every sample of a move's history; at zoom 2 only the
// message's own point.
TEST_F(Skeleton, PenFollowsTheSampleHistoryOnlyAtZoomOne)
{
    ASSERT_EQ(
        Run("start\n" + CommandLine(ID_TOOL_PEN) + "view down 10 10\nview move 30 10 30 30\nview up 30 30\n"),
        0)
        << err.str();
    // The sample at (30, 10) bends the stroke into a corner, across and then down, so both legs
    // are black. The point (20, 20) lies on the direct diagonal and stays white.
    EXPECT_EQ(Pixel(20, 10), kBlack);
    EXPECT_EQ(Pixel(30, 20), kBlack);
    EXPECT_EQ(Pixel(20, 20), kWhite);

    // The same canvas path with all coordinates doubled: (20, 20) to (60, 60) in the view is (10,
    // 10) to (30, 30) on the canvas. With the sample left out, the diagonal is black and the
    // corner's first leg is white.
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) +
                  "zoom 2\nview down 20 20\nview move 60 20 60 60\nview up 60 60\n"),
              0)
        << err.str();
    EXPECT_EQ(Pixel(20, 20), kBlack) << "the straight line to the message's point";
    EXPECT_EQ(Pixel(20, 10), kWhite);
}

TEST_F(Skeleton, UndoAndRedoWalkTheStrokesBackAndForth)
{
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) +
                  "view drag 10 10 40 10\n"   // stroke A
                  "view drag 10 20 40 20\n" + // stroke B
                  CommandLine(ID_EDIT_UNDO)),
              0)
        << err.str();
    EXPECT_EQ(Pixel(20, 10), kBlack);
    EXPECT_EQ(Pixel(20, 20), kWhite) << "B undone";
    Frame()->OnCommand(ID_EDIT_REDO, 0);
    EXPECT_EQ(Pixel(20, 20), kBlack) << "B back";
    Frame()->OnCommand(ID_EDIT_UNDO, 0);
    Frame()->OnCommand(ID_EDIT_UNDO, 0);
    EXPECT_EQ(Pixel(20, 20), kWhite) << "B gone again";
    EXPECT_EQ(Pixel(20, 10), kWhite) << "A undone too";
    // Undoing the last step must also clear the modified flag, so the flag follows the position in
    // the history and is not merely set by a stroke. Redoing A below sets it again.
    EXPECT_FALSE(Doc()->IsModified()) << "back to the new picture";
    EXPECT_FALSE(Doc()->CanUndo());
    Frame()->OnCommand(ID_EDIT_REDO, 0);
    EXPECT_EQ(Pixel(20, 10), kBlack) << "A redone";
    EXPECT_EQ(Pixel(20, 20), kWhite);
    EXPECT_TRUE(Doc()->IsModified());
    // Only A has been redone, so B must still be waiting.
    EXPECT_TRUE(Doc()->CanRedo());
}

TEST_F(Skeleton, UndoRestoresSizeAndDepth)
{
    ASSERT_EQ(Run("start\n" + CommandLine(ID_IMAGE_FLIP_H)), 0) << err.str();
    CDauberyDoc* doc = Doc();
    // Read after the flip, since that is the state the single undo below has to bring back.
    int w = doc->m_picture.Width(), h = doc->m_picture.Height();
    // Differs from the start picture in width, height and depth, so an undo step that kept only
    // the pixels would be noticed.
    BITMAPINFOHEADER small = PlainBitmapHeader(7, 5, 8);
    CDIBSectionLite made;
    ASSERT_TRUE(made.CreateFromInfo(&small, nullptr, nullptr));
    // The document takes over the bitmap and leaves `made` empty, so it must not be used as a
    // picture afterwards.
    doc->ReplacePicture(made);
    EXPECT_TRUE(made.IsEmpty()) << "taken, not copied";
    doc->OnEditUndo();
    EXPECT_EQ(doc->m_picture.Width(), w);
    EXPECT_EQ(doc->m_picture.Height(), h);
    EXPECT_EQ(doc->m_picture.BitCount(), 24);
    doc->OnEditRedo();
    EXPECT_EQ(doc->m_picture.Width(), 7);
    EXPECT_EQ(doc->m_picture.BitCount(), 8);
}

TEST_F(Skeleton, HammerHidesAndShowsTheToolPalette)
{
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOGGLE_TOOLBOX)), 0) << err.str();
    CRect client;
    View()->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 480) << "the view takes the freed width";
    EXPECT_FALSE(Frame()->m_wndToolsBar.IsVisibleFlag());
    EXPECT_FALSE(Frame()->m_wndCommandBar.IsButtonChecked(ID_TOGGLE_TOOLBOX));

    Frame()->OnCommand(ID_TOGGLE_TOOLBOX, 0);
    // The command was sent outside a script, so the idle pass is run by hand before the view's
    // size and the button's check mark are read.
    Framework::Idle();
    View()->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 480 - kViewLeft);
    EXPECT_TRUE(Frame()->m_wndToolsBar.IsVisibleFlag());
    EXPECT_TRUE(Frame()->m_wndCommandBar.IsButtonChecked(ID_TOGGLE_TOOLBOX));

    // The palette toggle frees the height of the colour bar.
    Frame()->OnCommand(ID_TOGGLE_PALETTE, 0);
    Framework::Idle();
    View()->GetClientRect(&client);
    // The width is not looked at here; only the rows of the colour bar are gained, and the 25
    // above the view remain.
    EXPECT_EQ(client.Height(), 640 - 25);
}

TEST_F(Skeleton, TappingTheCommandBarButtonsIssuesTheirCommands)
{
    // The hammer button at (2..25, 1..23) of the command bar.
    ASSERT_EQ(Run("start\ntap 10 10\n"), 0) << err.str();
    EXPECT_FALSE(Frame()->m_wndToolsBar.IsVisibleFlag());
    EXPECT_EQ(Frame()->m_bToolBoxVisible, 0);
}

TEST_F(Skeleton, PaneKeysDoNothing)
{
    // The pen, a stroke and an undo step are in place before the keys are sent, so a key that
    // changed the tool, the picture or the history would show.
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) + "view drag 10 10 20 10\nkey F6\nkey Shift+F6\n"), 0)
        << err.str();
    EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_PEN));
    EXPECT_EQ(Pixel(15, 10), kBlack);
    EXPECT_TRUE(Doc()->CanUndo());
}

TEST_F(Skeleton, TapsOutsideThePictureAreIgnored)
{
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) + "zoom 2\n"), 0) << err.str();
    int zw = 2 * Doc()->m_picture.Width();
    CDauberyView* view = View();
    // The last column of the zoomed picture is accepted, the next one is not.
    view->OnLButtonDown(MK_LBUTTON, CPoint(zw - 1 - view->GetDeviceScrollPosition().x, 4));
    view->OnLButtonUp(0, CPoint(zw - 1 - view->GetDeviceScrollPosition().x, 4));
    EXPECT_TRUE(Doc()->CanUndo());
    EXPECT_EQ(Pixel(Doc()->m_picture.Width() - 1, 2), kBlack);

    // Started afresh because the accepted press above left an undo step, which would spoil the
    // check that the refused one leaves none.
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN)), 0) << err.str();
    int w = Doc()->m_picture.Width();
    // Columns run from 0 to w - 1, so w is the first one outside. The press must be dropped
    // entirely: no undo step, no pressed state and no mouse capture, which would otherwise wait
    // for a button release that is never sent.
    View()->OnLButtonDown(MK_LBUTTON, CPoint(w, 4));
    EXPECT_FALSE(Doc()->CanUndo());
    EXPECT_FALSE(View()->m_bPressed);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(Skeleton, ExitAsksAboutChangesAndCancelKeepsRunning)
{
    // The answer is queued before `quit`, which asks the question. The `state` line after it can
    // still report because cancelling keeps the program going.
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) + "view tap 20 20\n" + CommandLine(ID_TOOL_PEN) +
                  "answer message cancel\nquit\nstate\n"),
              0)
        << err.str();
    std::string s = LastState();
    EXPECT_NE(s.find("\"messages\": [\"Save changes to Untitled?\"]"), std::string::npos) << s;
    EXPECT_NE(s.find("\"running\": true"), std::string::npos);
}

TEST_F(Skeleton, QuestionWithoutAnAnswerEndsTheScript)
{
    EXPECT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) + "view tap 20 20\n" + CommandLine(ID_TOOL_PEN) +
                  "quit\nstate\n"),
              2);
    EXPECT_NE(err.str().find("Save changes to Untitled?"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("line 5"), std::string::npos) << err.str();
}
