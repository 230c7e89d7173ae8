// The program without a pointer: F6 goes round the panes, the arrows and Space press
// their buttons, a tool's letter picks it, and the arrows with Space draw at the view's
// keyboard cursor.
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/rect_tracker.h"
#include "platform/framework/system_colors.h"
#include "support/script_fixture.h"
#include "support/yellow_on_black.h"
#include "tools/tool_settings.h"

namespace {
// A new picture is 344 x 465 in the 430 x 582 view: the cursor first shows amid it.
const CPoint kMid(172, 232);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(0xFF, 0, 0);
} // namespace

class KeyboardOnlyTest : public ScriptFixture {
protected:
    static std::string Repeat(const std::string& lines, int n)
    {
        std::string all;
        for (int i = 0; i < n; ++i)
            all += lines;
        return all;
    }
    UINT Tool() const { return static_cast<UINT>(Frame()->m_nCurrentTool); }
    CWnd* Focus() const { return CWnd::GetFocus(); }
};

TEST_F(KeyboardOnlyTest, AWholeDrawingMadeSavedAndReopenedWithTheKeysAlone)
{
    const std::string path = File("keys.png");
    // The line tool by its letter; red from the colour pane (black is ringed first, red
    // lies two along and one row down); a line 30 pixels to the right, then a rectangle
    // down and right from its end; Ctrl+S asks for the file's name, Ctrl+N and Ctrl+O
    // bring it back.
    ASSERT_EQ(Run("start\nkey L\n"
                  "key F6\nkey F6\nkey Right\nkey Right\nkey Down\nkey Space\nkey Escape\n"
                  "key Right\nkey Space\nkey Shift+Right\nkey Shift+Right\nkey Shift+Right\nkey Space\n"
                  "key R\nkey Space\n" +
                  Repeat("key Down\nkey Right\n", 5) + "key Space\nanswer file " + path +
                  "\nkey Ctrl+S\nkey Ctrl+N\nanswer file " + path + "\nkey Ctrl+O\n"),
              0)
        << err.str();
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_FALSE(Doc()->IsModified());
    // The line's pixels up to its end, which a line leaves out, as it does when dragged.
    const int y = kMid.y, x0 = kMid.x, x1 = kMid.x + 30;
    EXPECT_EQ(Pixel(x0 - 1, y), kWhite);
    for (int x = x0; x < x1; ++x)
        EXPECT_EQ(Pixel(x, y), kRed) << x;
    // The rectangle from the line's end to 5 pixels down and right, outside them.
    EXPECT_EQ(Pixel(x1, y + 2), kRed);
    EXPECT_EQ(Pixel(x1 + 4, y + 2), kRed);
    EXPECT_EQ(Pixel(x1 + 2, y + 4), kRed);
    EXPECT_EQ(Pixel(x1 + 2, y + 2), kWhite);
    EXPECT_EQ(Pixel(x1 + 6, y + 2), kWhite);
    EXPECT_EQ(Pixel(x1 + 2, y + 6), kWhite);
}

TEST_F(KeyboardOnlyTest, F6GoesRoundTheShownPanesAndEscapeGivesTheKeysBack)
{
    struct Case {
        const char* keys;
        const char* pane;
    };
    const Case cases[] = {
        {"key F6", "tools"},
        {"key F6\nkey F6", "colours"},
        {"key F6\nkey F6\nkey F6", "commands"},
        {"key F6\nkey F6\nkey F6\nkey F6", "view"},
        {"key Shift+F6", "commands"},
        {"key Shift+F6\nkey Shift+F6\nkey Shift+F6\nkey Shift+F6", "view"},
        {"key F6\nkey Escape", "view"},
        // A hidden palette is passed, and hiding the pane that has the keys gives them
        // back to the view (the command bar's first button hides the tool palette).
        {"command ID_TOGGLE_PALETTE\nkey F6\nkey F6", "commands"},
        {"key F6\ncommand ID_TOGGLE_TOOLBOX", "view"},
        {"key Shift+F6\nkey Space\nkey F6\nkey F6", "colours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_EQ(Run(std::string("start\n") + c.keys + "\n"), 0) << err.str();
        CWnd* f = Focus();
        const char* got = f == &Frame()->m_wndToolsBar        ? "tools"
                          : f == &Frame()->m_wndColorBar      ? "colours"
                          : f == &Frame()->m_wndCommandBar    ? "commands"
                          : f == View() || f == Frame() || !f ? "view"
                                                              : "other";
        EXPECT_STREQ(got, c.pane);
    }
}

TEST_F(KeyboardOnlyTest, EachToolsLetterPicksItButNotWithCtrlOrAltOrInADialog)
{
    const std::pair<const char*, UINT> letters[] = {
        {"P", ID_TOOL_PEN},    {"B", ID_TOOL_BRUSH},     {"E", ID_TOOL_ERASER},    {"F", ID_TOOL_FILL},
        {"T", ID_TOOL_TEXT},   {"L", ID_TOOL_LINE},      {"R", ID_TOOL_RECT},      {"O", ID_TOOL_ELLIPSE},
        {"S", ID_TOOL_SELECT}, {"I", ID_TOOL_PICKER},    {"Z", ID_TOOL_ZOOM},      {"A", ID_TOOL_AIR},
        {"M", ID_TOOL_SMOOTH}, {"U", ID_TOOL_ROUNDRECT}, {"Shift+P", ID_TOOL_PEN},
    };
    for (const auto& [key, tool] : letters) {
        SCOPED_TRACE(key);
        ASSERT_EQ(Run(std::string("start\nkey ") + key + "\n"), 0) << err.str();
        EXPECT_EQ(Tool(), tool);
    }
    // The brush stays: Ctrl+L turns the picture, Alt+P and an unused letter do nothing, a
    // letter in the Attributes dialog is the dialog's, and the palette's pane passes it on.
    const char* kept[] = {"key Ctrl+L", "key Alt+P", "key Q", "key Ctrl+E\nkey P\nkey Escape"};
    for (const char* lines : kept) {
        SCOPED_TRACE(lines);
        ASSERT_EQ(Run(std::string("start\n") + lines + "\n"), 0) << err.str();
        EXPECT_EQ(Tool(), ID_TOOL_BRUSH);
    }
    ASSERT_EQ(Run("start\nkey F6\nkey F6\nkey L\n"), 0) << err.str();
    EXPECT_EQ(Tool(), ID_TOOL_LINE);
    EXPECT_EQ(Focus(), &Frame()->m_wndColorBar);
}

TEST_F(KeyboardOnlyTest, TypingIntoATextBoxStaysText)
{
    // The box between two corners marked with Space; each letter comes as a key and as
    // its character, as the window gives them.
    ASSERT_EQ(Run("start\nkey T\nkey Right\nkey Space\nkey Shift+Right\nkey Shift+Right\nkey Shift+Down\n"
                  "key Space\nkey Shift+P\ntype P\nkey E\ntype e\nkey T\ntype t\nkey E\ntype e\n"),
              0)
        << err.str();
    ASSERT_NE(View()->m_pTextEdit, nullptr);
    EXPECT_EQ(View()->m_pTextEdit->GetWindowText(), "Pete");
    EXPECT_EQ(Tool(), ID_TOOL_TEXT);
    // The box lies over the frame between the corners.
    const CRect frame = View()->m_pTracker->m_rect;
    EXPECT_EQ(frame.TopLeft(), kMid);
    EXPECT_EQ(CPoint(frame.right, frame.bottom), CPoint(kMid.x + 21, kMid.y + 11));
    // The pane's keys reach the letters again: the text lands as another tool is picked.
    ASSERT_EQ(Run("start\nkey T\nkey Right\nkey Space\nkey Shift+Right\nkey Shift+Down\nkey Space\ntype Pe\n"
                  "key F6\nkey End\nkey Space\n"),
              0)
        << err.str();
    EXPECT_EQ(Tool(), ID_TOOL_SMOOTH);
    EXPECT_EQ(View()->m_pTextEdit, nullptr);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(KeyboardOnlyTest, TheRingShowsOnTheFocusedButtonOnlyWhileItsPaneHasTheKeys)
{
    auto screen = [this](CPoint p) {
        const BYTE* px = Frame()->GetSurface()->Row(p.y) + 4 * p.x;
        return RGB(px[2], px[1], px[0]);
    };
    // A point of the ring of button `index` of `bar`: inside its bevel at the top left.
    auto ringOf = [](CToolBar& bar, int index, int inset) {
        CRect item;
        bar.GetItemRect(index, &item);
        const CRect at = bar.GetWindowRectInParent();
        return CPoint(at.left + item.left + inset, at.top + item.top + inset);
    };
    const COLORREF black = RGB(0, 0, 0);
    ASSERT_EQ(Run("start\n"), 0) << err.str();
    CToolBar& tools = Frame()->m_wndToolsBar;
    const int brush = tools.CommandToIndex(ID_TOOL_BRUSH);
    const int below = tools.CommandToIndex(ID_TOOL_TEXT);
    EXPECT_NE(screen(ringOf(tools, brush, 3)), black);
    ASSERT_EQ(Run("start\nkey F6\n"), 0) << err.str();
    EXPECT_EQ(screen(ringOf(Frame()->m_wndToolsBar, brush, 3)), black);
    ASSERT_EQ(Run("start\nkey F6\nkey Down\n"), 0) << err.str();
    EXPECT_NE(screen(ringOf(Frame()->m_wndToolsBar, brush, 3)), black);
    EXPECT_EQ(screen(ringOf(Frame()->m_wndToolsBar, below, 3)), black);
    // The colour buttons are small: the ring lies just inside their edge, on the chosen
    // colour's button; it goes when the keys leave.
    ASSERT_EQ(Run("start\nkey F6\nkey F6\n"), 0) << err.str();
    EXPECT_EQ(screen(ringOf(Frame()->m_wndColorBar, 0, 1) + CPoint(2, 0)), black);
    EXPECT_NE(screen(ringOf(Frame()->m_wndToolsBar, brush, 3)), black);
    ASSERT_EQ(Run("start\nkey F6\nkey F6\nkey Escape\n"), 0) << err.str();
    EXPECT_NE(screen(ringOf(Frame()->m_wndColorBar, 0, 1) + CPoint(2, 0)), black);
}

TEST_F(KeyboardOnlyTest, TheCursorStaysOnThePictureAndTheViewFollowsIt)
{
    // At zoom 4 the 344 x 465 picture is 1376 x 1860 in a 414 x 566 client.
    ASSERT_EQ(Run("start\nzoom 4\nkey Up\n"), 0) << err.str();
    const CPoint first = View()->KeyCursor();
    EXPECT_EQ(first, CPoint(207 / 4, 283 / 4));
    ASSERT_EQ(Run("start\nzoom 4\nkey Up\n" + Repeat("key Shift+Right\n", 40)), 0) << err.str();
    EXPECT_EQ(View()->KeyCursor(), CPoint(343, first.y));
    EXPECT_EQ(View()->GetDeviceScrollPosition(), CPoint(1376 - 414, 0));
    ASSERT_EQ(Run("start\nzoom 4\nkey Up\n" + Repeat("key Shift+Down\n", 50) + Repeat("key Shift+Left\n", 4) +
                  "key Left\nkey Left\n"),
              0)
        << err.str();
    EXPECT_EQ(View()->KeyCursor(), CPoint(first.x - 42, 464));
    EXPECT_EQ(View()->GetDeviceScrollPosition(), CPoint(0, 1860 - 566));
    // A pointer's press hides it; the next arrow shows it where it was, still in sight.
    ASSERT_EQ(Run("start\nkey Up\nkey Left\nview tap 5 5\n"), 0) << err.str();
    EXPECT_FALSE(View()->KeyCursorShown());
    ASSERT_EQ(Run("start\nkey Up\nkey Left\nview tap 5 5\nkey Up\n"), 0) << err.str();
    EXPECT_TRUE(View()->KeyCursorShown());
    EXPECT_EQ(View()->KeyCursor(), kMid - CPoint(1, 0));
}

TEST_F(KeyboardOnlyTest, EscapeGivesUpAShapeAndEndsAStroke)
{
    ASSERT_EQ(Run("start\nkey L\nkey Up\nkey Space\nkey Shift+Right\nkey Escape\nkey Shift+Right\n"), 0)
        << err.str();
    EXPECT_FALSE(View()->KeyPressed());
    EXPECT_FALSE(Doc()->CanUndo());
    EXPECT_EQ(Pixel(kMid.x + 5, kMid.y), kWhite);
    // The pen cannot be given up: Escape lifts it, and the arrows move only the cursor.
    ASSERT_EQ(Run("start\nkey P\nkey Up\nkey Space\nkey Shift+Right\nkey Escape\nkey Shift+Down\n"), 0)
        << err.str();
    EXPECT_FALSE(View()->KeyPressed());
    EXPECT_EQ(Pixel(kMid.x + 5, kMid.y), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(kMid.x + 10, kMid.y + 5), kWhite);
    EXPECT_EQ(View()->KeyCursor(), kMid + CPoint(10, 10));
    // A pointer cannot take over a stroke the keys hold, nor draw into it.
    ASSERT_EQ(Run("start\nkey P\nkey Up\nkey Space\nview drag 10 10 60 10\nkey Right\nkey Space\n"), 0)
        << err.str();
    EXPECT_EQ(Pixel(30, 10), kWhite);
    EXPECT_EQ(Pixel(kMid.x + 1, kMid.y), RGB(0, 0, 0));
}

TEST_F(KeyboardOnlyTest, TheSelectionIsMadeBetweenTwoCorners)
{
    ASSERT_EQ(Run("start\nkey S\nkey Up\nkey Space\nkey Shift+Right\nkey Down\nstate\n"), 0) << err.str();
    EXPECT_NE(LastState().find("\"corner\": true"), std::string::npos) << LastState();
    EXPECT_EQ(View()->m_pTracker, nullptr);
    ASSERT_EQ(Run("start\nkey S\nkey Up\nkey Space\nkey Shift+Right\nkey Down\nkey Space\n"), 0) << err.str();
    ASSERT_NE(View()->m_pTracker, nullptr);
    // Both corner pixels are selected.
    CRect sel = View()->m_pTracker->m_rect;
    sel.NormalizeRect();
    EXPECT_EQ(sel, CRect(kMid.x, kMid.y, kMid.x + 11, kMid.y + 2));
}

TEST_F(KeyboardOnlyTest, HighContrastColoursReachTheBars)
{
    const SystemColors hc = YellowOnBlack();
    SetSystemColors(hc);
    struct Restore {
        ~Restore() { SetSystemColors(SystemColors{}); }
    } restore;
    auto screen = [](CWnd* top, CPoint p) {
        const BYTE* px = top->GetSurface()->Row(p.y) + 4 * p.x;
        return RGB(px[2], px[1], px[0]);
    };
    ASSERT_EQ(Run("start\nkey F6\n"), 0) << err.str();
    CToolBar& tools = Frame()->m_wndToolsBar;
    const CRect at = tools.GetWindowRectInParent();
    CRect brush;
    tools.GetItemRect(tools.CommandToIndex(ID_TOOL_BRUSH), &brush);
    EXPECT_EQ(screen(Frame(), CPoint(at.left + 1, at.bottom - 2)), hc.face);
    EXPECT_EQ(screen(Frame(), CPoint(at.left + brush.left + 3, at.top + brush.top + 3)), hc.focus);
}

TEST_F(KeyboardOnlyTest, TheArrowsChooseTheToolsOptionBelowTheButtons)
{
    // The brush, ringed in the right column of the third row, is four rows above the
    // last; its shapes lie three to a row, the second of the first row chosen at start.
    struct Case {
        const char* keys;
        int shape;
        bool inOptions;
    };
    const Case cases[] = {
        {"key Down\nkey Down\nkey Down\nkey Down", 2, false},
        {"key Down\nkey Down\nkey Down\nkey Down\nkey Down", 2, true},
        {"key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down", 5, true},
        {"key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Right\nkey Left\nkey Left", 4,
         true},
        {"key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Up", 2, false},
        {"key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Escape\nkey F6\nkey Right", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_EQ(Run(std::string("start\nkey F6\n") + c.keys + "\n"), 0) << err.str();
        EXPECT_EQ(Frame()->m_nBrushShape, c.shape);
        EXPECT_EQ(Frame()->m_wndToolsBar.OptionsFocused(), c.inOptions);
        // The ring round the option picture, two pixels out.
        const CRect bar = Frame()->m_wndToolsBar.GetWindowRectInParent();
        const CRect picture = Frame()->m_wndOptionPicture.GetWindowRectInParent();
        const BYTE* px =
            Frame()->GetSurface()->Row(bar.top + picture.top - 2) + 4 * (bar.left + picture.left - 2);
        EXPECT_EQ(RGB(px[2], px[1], px[0]) == RGB(0, 0, 0), c.inOptions);
    }
    // The line's widths lie one above the other; its button is two rows above the last.
    ASSERT_EQ(Run("start\nkey L\nkey F6\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nstate\n"), 0)
        << err.str();
    EXPECT_EQ(Frame()->m_nLineWidth, 5);
    EXPECT_NE(LastState().find("\"button\": " + std::to_string(ID_TOOL_OPTIONS)), std::string::npos);
    // A tool without options takes the keys back to the buttons.
    ASSERT_EQ(Run("start\nkey L\nkey F6\nkey Down\nkey Down\nkey Down\nkey P\nkey Right\n"), 0) << err.str();
    EXPECT_FALSE(Frame()->m_wndToolsBar.OptionsFocused());
}

TEST_F(KeyboardOnlyTest, AScreenReaderFindsWhereTheKeysAre)
{
    // One part of the tool palette is focused: the ringed button, or the chosen option.
    auto focused = [this] {
        std::vector<std::string> names;
        for (const AccessiblePart& p : Frame()->m_wndToolsBar.GetAccessibleParts())
            if (p.state.focused)
                names.push_back(p.name);
        return names;
    };
    ASSERT_EQ(Run("start\n"), 0) << err.str();
    EXPECT_TRUE(focused().empty());
    ASSERT_EQ(Run("start\nkey F6\n"), 0) << err.str();
    EXPECT_EQ(focused(), std::vector<std::string>{"Brush"});
    ASSERT_EQ(Run("start\nkey L\nkey F6\nkey Down\nkey Down\nkey Down\n"), 0) << err.str();
    ASSERT_EQ(focused().size(), 1u);
    EXPECT_NE(focused()[0], "Line");
    for (const AccessiblePart& p : Frame()->m_wndToolsBar.GetAccessibleParts())
        if (p.name == "Line") {
            EXPECT_EQ(p.shortcut, "L");
        }
}
