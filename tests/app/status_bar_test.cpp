// The status bar: hidden in the runner until View > Status Bar shows it, the view giving
// it room; the pointer's picture pixel at every zoom, the picture's size and depth, the
// selection's size while it is dragged out and after, the zoom; kept in the settings.
#include <filesystem>
#include <fstream>

#include "app/status_texts.h"
#include "support/picture.h"
#include "support/script_fixture.h"
#include "support/script_lines.h"

namespace {

class StatusBar : public ScriptFixture {
protected:
    std::string Pane(int pane) const { return Frame()->m_wndStatusBar.GetPaneText(pane); }
    CRect Rect(CWnd& w) const
    {
        CRect r;
        w.GetWindowRect(&r);
        r.OffsetRect(-Frame()->m_ptScreenOrigin.x, -Frame()->m_ptScreenOrigin.y);
        return r;
    }
};

TEST_F(StatusBar, HiddenInTheRunnerUntilTheMenuShowsItAndTheViewGivesItRoom)
{
    ASSERT_EQ(Run("window 480 640\nstart\n"), 0) << err.str();
    EXPECT_FALSE(Frame()->m_wndStatusBar.IsWindowVisible());
    EXPECT_EQ(Rect(*View()).bottom, 640);

    // A program before it left the pointer over its window: the next one's window, maybe
    // made at the same address, has no pointer over it.
    ASSERT_EQ(Run("window 480 640\nstart\nview hover 20 20\n"), 0) << err.str();
    ASSERT_EQ(Pane(kStatusCursor), "20, 20");
    ASSERT_EQ(Run("window 480 640\nstart\nmenu \"View\" \"Status Bar\"\nstate\n"), 0) << err.str();
    const CRect bar = Rect(Frame()->m_wndStatusBar);
    EXPECT_EQ(bar, CRect(0, 640 - CStatusBar::kHeight, 480, 640))
        << "the whole width, under the tool palette";
    EXPECT_EQ(Rect(*View()).bottom, bar.top);
    EXPECT_EQ(Rect(Frame()->m_wndToolsBar).bottom, bar.top);
    EXPECT_NE(LastState().find(StateKey(ID_VIEW_STATUS_BAR) + " true"), std::string::npos) << "checked";
    EXPECT_NE(
        LastState().find("\"statusBar\": {\"visible\": true, \"cursor\": \"\", \"picture\": \"344 \u00D7 "),
        std::string::npos)
        << LastState();
    // Its panes lie in order inside it, the last reaching the right edge.
    CStatusBar& sb = Frame()->m_wndStatusBar;
    for (int i = 1; i < sb.GetPaneCount(); ++i)
        EXPECT_LT(sb.GetPaneRect(i - 1).right, sb.GetPaneRect(i).left);
    EXPECT_GT(sb.GetPaneRect(kStatusZoom).right, 470);

    // A narrow window: the panes shrink alike, the zoom's still shown at the right end.
    for (int width : {480, 300, 200}) {
        ASSERT_EQ(Run("window " + std::to_string(width) + " 640\nstart\nmenu \"View\" \"Status Bar\"\n"), 0);
        CStatusBar& narrow = Frame()->m_wndStatusBar;
        const CRect zoom = narrow.GetPaneRect(kStatusZoom);
        EXPECT_GT(zoom.Width(), 0) << width;
        EXPECT_EQ(zoom.right, width - CStatusBar::kGap) << width;
        for (int i = 1; i < narrow.GetPaneCount(); ++i)
            EXPECT_LE(narrow.GetPaneRect(i - 1).right, narrow.GetPaneRect(i).left) << width;
    }

    ASSERT_EQ(Run("window 480 640\nstart\nmenu \"View\" \"Status Bar\"\nmenu \"View\" \"Status Bar\"\n"), 0);
    EXPECT_FALSE(Frame()->m_wndStatusBar.IsWindowVisible());
    EXPECT_EQ(Rect(*View()).bottom, 640);
}

TEST_F(StatusBar, ThePointersPicturePixelAtEveryZoom)
{
    // A 100 x 60 picture: at 4x it spans 400 x 240 window pixels, at 1/2 50 x 30.
    const std::string path = File("small.bmp");
    ASSERT_TRUE(WriteBmp24(path, 100, 60, Solid(RGB(255, 255, 255))));
    struct Case {
        const char* zoom;
        int x, y;
        const char* cursor;
    } cases[] = {
        {"1", 0, 0, "0, 0"}, {"1", 99, 59, "99, 59"},   {"1", 100, 30, ""},
        {"1", 30, 60, ""},   {"4", 7, 9, "1, 2"},       {"4", 399, 239, "99, 59"},
        {"4", 400, 0, ""},   {"0.5", 49, 29, "98, 58"}, {"0.5", 50, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zoom) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        ASSERT_EQ(Run("start " + path + "\nzoom " + c.zoom + "\nview hover " + std::to_string(c.x) + " " +
                      std::to_string(c.y) + "\n"),
                  0)
            << err.str();
        EXPECT_EQ(Pane(kStatusCursor), c.cursor);
    }
    // Off the view (over the tool palette), and after the pointer left the window.
    ASSERT_EQ(Run("start " + path + "\nview hover 5 5\nhover 10 100\n"), 0) << err.str();
    EXPECT_EQ(Pane(kStatusCursor), "");
    ASSERT_EQ(Run("start " + path + "\nview hover 5 5\nleave\n"), 0) << err.str();
    EXPECT_EQ(Pane(kStatusCursor), "");
    // A scrolled view: the pixel under the pointer, not the window's.
    ASSERT_EQ(Run("start " + path + "\nzoom 16\nscroll 160 32\nview hover 0 0\n"), 0) << err.str();
    EXPECT_EQ(Pane(kStatusCursor), "10, 2");
    // A press tracks the pointer too.
    ASSERT_EQ(Run("start " + path + "\ncommand ID_TOOL_PEN\nview down 3 4\nview move 20 30\n"), 0)
        << err.str();
    EXPECT_EQ(Pane(kStatusCursor), "20, 30");
}

TEST_F(StatusBar, ThePictureAndTheZoom)
{
    ASSERT_EQ(Run("window 480 640\nstart\n"), 0) << err.str();
    EXPECT_EQ(Pane(kStatusPicture), "344 \u00D7 465, 24-bit");
    EXPECT_EQ(Pane(kStatusZoom), "100%");
    ASSERT_EQ(Run("window 480 640\nstart\n" + CommandLine(ID_IMAGE_ROTATE_LEFT) + "zoom 0.125\n"), 0)
        << err.str();
    EXPECT_EQ(Pane(kStatusPicture), "465 \u00D7 344, 24-bit") << "follows a change of size";
    EXPECT_EQ(Pane(kStatusZoom), "12.5%");

    struct Case {
        double factor;
        const char* text;
    } zooms[] = {{32, "3200%"}, {4, "400%"},       {1, "100%"},
                 {0.5, "50%"},  {0.0625, "6.25%"}, {1.0 / 64, "1.56%"}};
    for (const Case& c : zooms)
        EXPECT_EQ(ZoomText(c.factor), c.text) << c.factor;
    EXPECT_EQ(PictureText(1, 2, 8, false), "1 \u00D7 2, 8-bit");
    EXPECT_EQ(PictureText(16, 9, 32, true), "16 \u00D7 9, 32-bit with alpha");
}

TEST_F(StatusBar, TheSelectionWhileItIsDrawnAndAfter)
{
    const std::string path = File("small.bmp");
    ASSERT_TRUE(WriteBmp24(path, 100, 60, Solid(RGB(255, 255, 255))));
    // Still inside the band's own loop: the size it has so far.
    ASSERT_EQ(Run("start " + path +
                  "\ncommand ID_TOOL_SELECT\nview down 10 10\nview move 40 30\nstate\nview up 40 30\n"),
              0)
        << err.str();
    EXPECT_NE(LastState().find("\"selection\": \"Selection 30 \u00D7 20\""), std::string::npos)
        << LastState();
    // Shown after the lift, held to the picture; at 2x in picture pixels.
    ASSERT_EQ(Run("start " + path + "\ncommand ID_TOOL_SELECT\nview drag 10 10 150 30\n"), 0) << err.str();
    EXPECT_EQ(Pane(kStatusSelection), "Selection 90 \u00D7 20");
    ASSERT_EQ(Run("start " + path + "\nzoom 2\ncommand ID_TOOL_SELECT\nview drag 10 10 50 30\n"), 0)
        << err.str();
    EXPECT_EQ(Pane(kStatusSelection), "Selection 20 \u00D7 10");
    // A lifted piece moved partly off the picture is still all selected.
    ASSERT_EQ(Run("start " + path + "\n" + CommandLine(ID_EDIT_SELECT_ALL) + "view drag 20 20 70 50\n"), 0)
        << err.str();
    EXPECT_EQ(Pane(kStatusSelection), "Selection 100 \u00D7 60");
    // Gone with the selection; the text tool's box says what it is.
    ASSERT_EQ(Run("start " + path + "\ncommand ID_TOOL_SELECT\nview drag 10 10 50 30\nview tap 90 55\n"), 0);
    EXPECT_EQ(Pane(kStatusSelection), "");
    ASSERT_EQ(Run("start " + path + "\ncommand ID_TOOL_TEXT\nview drag 10 10 50 30\n"), 0) << err.str();
    EXPECT_EQ(Pane(kStatusSelection), "Text box 40 \u00D7 20");
}

TEST_F(StatusBar, ItsVisibilityIsKeptInTheSettings)
{
    const std::string settings = "settings " + File("config/settings") + "\n";
    ASSERT_EQ(Run(settings + "start\nmenu \"View\" \"Status Bar\"\nquit\n"), 0) << err.str();
    ASSERT_EQ(Run(settings + "start\n"), 0) << err.str();
    EXPECT_TRUE(Frame()->m_bStatusBarVisible);
    EXPECT_TRUE(Frame()->m_wndStatusBar.IsWindowVisible());
    ASSERT_EQ(Run(settings + "start\nmenu \"View\" \"Status Bar\"\nquit\n"), 0) << err.str();
    ASSERT_EQ(Run(settings + "start\n"), 0) << err.str();
    EXPECT_FALSE(Frame()->m_wndStatusBar.IsWindowVisible());
}

} // namespace
