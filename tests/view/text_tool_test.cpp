// The text tool: boxes dragged out with the stylus, typed into, and drawn into the
// picture (or thrown away) when they close.
#include "ids/daubery_ids.h"
#include "palettes/color_dlg_bar.h"
#include "platform/framework/edit_ctrl.h"
#include "tools/tool_settings.h"
#include "view/selection_fixture.h"

namespace {
// Ignores the coordinates. The same function fills the starting picture and serves as the expected
// picture in ExpectPicture, so comparing against White means the picture is exactly as it began.
COLORREF White(int, int)
{
    return kWhite;
}
} // namespace

// A test here grows one script string and runs the whole of it again from its `start` line. The
// document, view and edit box are therefore looked up through Doc() and View() after each Run, not
// kept from the run before.
class TextTool : public SelectionFixture {
protected:
    // Only builds script text; nothing happens until Run. The tool command comes last, so a caller
    // can append a Drag directly. The tests' taps at (75, 55) rely on the default 80 x 60 size:
    // inside the picture, but outside a box that ends at (70, 40).
    std::string Begin(int w = 80, int h = 60)
    {
        return "start " + Picture("w.bmp", w, h, White) + "\n" + CommandLine(ID_TOOL_TEXT);
    }
    // Pixels that are not white inside `box` and outside it.
    void CountInk(const CRect& box, int& inside, int& outside, COLORREF ink, int& wrong) const
    {
        inside = outside = wrong = 0;
        const CDIBSectionLiteEx& pic = Doc()->m_picture;
        for (int y = 0; y < pic.Height(); ++y)
            for (int x = 0; x < pic.Width(); ++x) {
                COLORREF c = Pixel(x, y);
                // White counts as background, so white ink would go unseen. PtInRect leaves out
                // the right and bottom edges: CRect(10, 10, 70, 40) holds x 10 to 69 and y 10 to
                // 39.
                if (c == kWhite)
                    continue;
                (box.PtInRect(CPoint(x, y)) ? inside : outside)++;
                // Counted apart from the place, so a pixel of another colour outside the box adds
                // to both `outside` and `wrong`.
                if (c != ink)
                    ++wrong;
            }
    }
    // The typed text is in the picture: glyphs in `box`, drawn transparently in `ink`,
    // nothing outside it.
    void ExpectText(const CRect& box, COLORREF ink) const
    {
        int inside, outside, wrong;
        CountInk(box, inside, outside, ink, wrong);
        // A lower bound, not an exact count, because the number of glyph pixels depends on the
        // font.
        EXPECT_GT(inside, 20) << "the glyphs are in the box";
        EXPECT_EQ(outside, 0);
        // The match is exact: a background filled with some other colour, or a glyph edge blended
        // with white, would fail here.
        EXPECT_EQ(wrong, 0) << "transparent, in the foreground colour";
    }
    std::string BoxText() const
    {
        // The marker tells a missing box from an empty one, and lets a comparison fail with a
        // readable value and no null access.
        return View()->m_pTextEdit ? View()->m_pTextEdit->GetWindowText() : "<none>";
    }
};

TEST_F(TextTool, TapWithoutDraggingOpensNoBox)
{
    ASSERT_EQ(Run(Begin() + "view down 20 20\nview up 20 20\n"), 0) << err.str();
    EXPECT_EQ(View()->m_pTextEdit, nullptr);
    EXPECT_EQ(View()->m_pTracker, nullptr);
    // An open box begins an undo step, so this also shows that the tap left no empty step behind.
    EXPECT_FALSE(Doc()->CanUndo());
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(TextTool, TypedTextIsDrawnInTheColourCurrentAtClosingAndUndoRemovesIt)
{
    std::string script = Begin() + Drag(10, 10, 70, 40) + "type WWWW\n";
    ASSERT_EQ(Run(script), 0) << err.str();
    ASSERT_NE(View()->m_pTextEdit, nullptr);
    EXPECT_EQ(View()->m_pTextEdit->GetDlgCtrlID(), 32998u);
    // With no zoom or scroll in the script, the drag's points are the same numbers in window and
    // picture coordinates.
    EXPECT_EQ(View()->m_pTextEdit->GetWindowRectInParent(), CRect(10, 10, 70, 40));
    EXPECT_EQ(CWnd::GetFocus(), View()->m_pTextEdit);
    EXPECT_EQ(BoxText(), "WWWW");
    EXPECT_TRUE(Doc()->CanUndo()) << "the box begins a step";
    ExpectPicture(White, "nothing is drawn while the box is open");

    // A colour chosen while typing: the typing goes on in the box.
    script += CommandLine(ID_COLOR_FIRST + 3) + "type MM\n";
    // If the colour command took the focus away, the second `type` would not reach the box and its
    // text would still be WWWW.
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(CWnd::GetFocus(), View()->m_pTextEdit);
    EXPECT_EQ(BoxText(), "WWWWMM");
    const COLORREF ink = CColorDlgBar::ColorOf(ID_COLOR_FIRST + 3);
    // CountInk takes white for background, so the later ink check needs a palette colour that is
    // not white.
    ASSERT_NE(ink, kWhite);
    ASSERT_NE(ink, RGB(0, 0, 0)) << "a colour other than the one the box opened with";

    // A tap outside closes the box and draws its text.
    script += "view down 75 55\nview up 75 55\n";
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(View()->m_pTextEdit, nullptr);
    EXPECT_EQ(View()->m_pTracker, nullptr);
    EXPECT_TRUE(Doc()->IsModified());
    // This covers the WWWW typed before the colour was chosen as well: one pixel left in the old
    // colour would make `wrong` non-zero.
    ExpectText(CRect(10, 10, 70, 40), ink);

    script += CommandLine(ID_EDIT_UNDO);
    ASSERT_EQ(Run(script), 0) << err.str();
    ExpectPicture(White, "undone");
}

TEST_F(TextTool, ToolSwitchDrawsTheTextUndoTakesItBackAndTheSelectionToolKeepsTheBox)
{
    struct Case {
        UINT tool;
        // True for a tool whose choice leaves the box open, so that its text is not drawn yet.
        bool keptOpen;
    };
    // The text tool is in the list although it is already current: choosing it again closes the
    // box like a switch to another tool.
    for (Case c : {Case{ID_TOOL_BRUSH, false}, Case{ID_TOOL_ZOOM, false}, Case{ID_TOOL_TEXT, false},
                   Case{ID_TOOL_SELECT, true}}) {
        SCOPED_TRACE(c.tool);
        std::string script = Begin() + CommandLine(ID_COLOR_FIRST + 3) + Drag(10, 10, 70, 40) +
                             "type WWWW\ncommand " + std::to_string(c.tool) + "\n";
        ASSERT_EQ(Run(script), 0) << err.str();
        EXPECT_EQ(View()->m_pTextEdit != nullptr, c.keptOpen);
        // The kept box needs one more step to close. The tap is added to `script` itself, so that
        // the Undo and Redo runs below replay it too and all four cases can share the same checks.
        if (c.keptOpen) {
            ExpectPicture(White, "nothing drawn while the box stays open");
            // The selection tool's tap outside the frame draws the kept text.
            script += "view down 75 55\nview up 75 55\n";
            ASSERT_EQ(Run(script), 0) << err.str();
            EXPECT_EQ(View()->m_pTextEdit, nullptr);
        }
        EXPECT_EQ(View()->m_pTracker, nullptr);
        EXPECT_TRUE(Doc()->IsModified());
        ExpectText(CRect(10, 10, 70, 40), CColorDlgBar::ColorOf(ID_COLOR_FIRST + 3));

        ASSERT_EQ(Run(script + CommandLine(ID_EDIT_UNDO)), 0) << err.str();
        ExpectPicture(White, "one Undo takes the text back");
        // A new run from the start, not a continuation of the Undo run above, so the script has to
        // contain the Undo again before the Redo.
        ASSERT_EQ(Run(script + CommandLine(ID_EDIT_UNDO) + CommandLine(ID_EDIT_REDO)), 0) << err.str();
        SCOPED_TRACE("Redo puts it back");
        ExpectText(CRect(10, 10, 70, 40), CColorDlgBar::ColorOf(ID_COLOR_FIRST + 3));
    }
}

TEST_F(TextTool, UndoWithTheBoxOpenDiscardsTheText)
{
    // The Undo arrives while the step begun by the box is still open, so it closes the box without
    // drawing WWWW.
    ASSERT_EQ(Run(Begin() + Drag(10, 10, 70, 40) + "type WWWW\n" + CommandLine(ID_EDIT_UNDO)), 0)
        << err.str();
    EXPECT_EQ(View()->m_pTextEdit, nullptr);
    ExpectPicture(White, "discarded");
}

TEST_F(TextTool, BoxIsLimitedToZoomedPictureSizeInWindowCoordinates)
{
    // At scroll 0 the limit is the picture's edge.
    ASSERT_EQ(Run(Begin() + Drag(10, 10, 300, 300)), 0) << err.str();
    ASSERT_NE(View()->m_pTextEdit, nullptr);
    // The drag to (300, 300) is cut back to the picture's 80 x 60.
    EXPECT_EQ(Selection(), CRect(10, 10, 80, 60));

    // Scrolled, the limit stays at W and H in window coordinates, past the picture.
    CRect client;
    View()->GetClientRect(&client);
    // The client is measured on the small picture, then the new picture is made 40 wider and 30
    // taller. Scroll bars can only make the client smaller, so a scroll of (40, 30) is within
    // range.
    const int w = client.Width() + 40, h = client.Height() + 30;
    ASSERT_EQ(Run(Begin(w, h) + "scroll 40 30\n" + Drag(10, 10, w + 50, h + 50)), 0) << err.str();
    ASSERT_EQ(View()->GetDeviceScrollPosition(), CPoint(40, 30));
    ASSERT_NE(View()->m_pTextEdit, nullptr);
    // Scrolled by 40, the picture's right edge shows at window x = w - 40, yet the box reaches w.
    // Likewise it reaches h, not h - 30.
    EXPECT_EQ(Selection(), CRect(10, 10, w, h));
}

TEST_F(TextTool, ReturnBreaksTheLineAndTextLandsOnTheLinesTheBoxShowed)
{
    std::string script = Begin() + Drag(5, 5, 75, 55) + "type AB\nkey Return\ntype CD\n";
    ASSERT_EQ(Run(script), 0) << err.str();
    CEdit* edit = View()->m_pTextEdit;
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->GetLineCount(), 2);
    EXPECT_EQ(edit->GetLine(0), "AB");
    EXPECT_EQ(edit->GetLine(1), "CD");
    // Choosing the selection tool alone would leave the box open; the tap at (78, 58), just
    // outside it, is what draws the text.
    ASSERT_EQ(Run(script + CommandLine(ID_TOOL_SELECT) + "view down 78 58\nview up 78 58\n"), 0) << err.str();
    // Two rows of glyphs: ink in the first and second text lines, a white gap between.
    TEXTMETRIC tm{};
    CClientDC dc(View());
    // Measured with the view's own font, so the rows checked below follow the font's height and
    // not a fixed number.
    dc.SelectObject(&View()->m_font);
    dc.GetTextMetrics(&tm);
    // Counts non-white pixels from `top` up to but not including `bottom`. The stop at 60 keeps a
    // tall font from leading past the picture's last row.
    auto rowInk = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom && y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                n += Pixel(x, y) != kWhite;
        return n;
    };
    EXPECT_GT(rowInk(5, 5 + tm.tmHeight), 0);
    EXPECT_GT(rowInk(5 + tm.tmHeight, 5 + 2 * tm.tmHeight), 0);
    // With a text height of 16, say, the lines take rows 5 to 20 and 21 to 36, and rows 37 to 59
    // must be blank.
    EXPECT_EQ(rowInk(5 + 2 * tm.tmHeight, 60), 0);
}

TEST_F(TextTool, BoxWrapsWordsAtItsWidth)
{
    ASSERT_EQ(Run(Begin() + Drag(10, 10, 70, 55)), 0) << err.str();
    CEdit* edit = View()->m_pTextEdit;
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("one two three four five six");
    CClientDC dc(edit);
    dc.SelectObject(&View()->m_font);
    const int count = edit->GetLineCount();
    ASSERT_GT(count, 1) << "the text is wider than the box";
    std::string joined;
    for (int i = 0; i < count; ++i) {
        std::string line = edit->GetLine(i);
        SCOPED_TRACE(line);
        // 60 is the box's width, 70 - 10, measured in the font the view uses for the text.
        EXPECT_LE(dc.GetTextExtent(line).cx, 60);
        EXPECT_FALSE(line.empty());
        // The space at a break belongs to neither line, which is why joining the lines with single
        // spaces must give back the whole text.
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        joined += (i ? " " : "") + line;
    }
    EXPECT_EQ(joined, "one two three four five six") << "lines break between words";
    // Asking for the line just past the last one gives an empty string.
    EXPECT_EQ(edit->GetLine(count), "");
}

TEST_F(TextTool, ScriptAnswersTheFontDialogBySelectingListEntries)
{
    // Style "Bold Italic" and size 30 through the dialog answer; the state shows the box's text.
    std::string script = Begin() + Drag(5, 5, 75, 55) + "answer dialog select " +
                         DialogField(IDC_FONT_STYLES, "3") + " " + DialogField(IDC_FONT_SIZE, "30") +
                         " ok\n" + CommandLine(ID_FONT_INFO) + "type Hi\nstate\n";
    ASSERT_EQ(Run(script), 0) << err.str();
    LOGFONT lf{};
    View()->m_font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfWeight, 800);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfHeight, 30);
    EXPECT_NE(out.str().find("\"textBox\": \"Hi\""), std::string::npos) << out.str();

    // A list entry that does not exist must make the run fail, not leave the old style quietly in
    // place.
    EXPECT_NE(Run(Begin() + "answer dialog select " + DialogField(IDC_FONT_STYLES, "9") + " ok\n" +
                  CommandLine(ID_FONT_INFO)),
              0)
        << "no entry 9";
}

// While the box has the focus, the editing and clipboard keys are its own; once it is
// closed they are the picture's commands again.
TEST_F(TextTool, EditingKeysEditTheBoxTextAndLeaveThePictureAlone)
{
    std::string script = Begin() + Drag(10, 10, 70, 40) + "type \"hello world\"\nkey Ctrl+A\nkey Ctrl+C\n";
    ASSERT_EQ(Run(script), 0) << err.str();
    std::string clip;
    ASSERT_TRUE(Ws()->ClipboardGetText(clip));
    EXPECT_EQ(clip, "hello world");
    EXPECT_FALSE(Ws()->ClipboardHasDib()) << "no picture copied";
    ASSERT_NE(View()->m_pTextEdit, nullptr);

    // Step by step: Delete empties the box, abc loses its c, Shift+Home and Ctrl+X cut "ab" and
    // leave nothing, then two pastes, one by each key, give "abab".
    script +=
        "key Delete\ntype abc\nkey Backspace\nkey Shift+Home\nkey Ctrl+X\nkey Ctrl+V\nkey Shift+Insert\n";
    ASSERT_EQ(Run(script), 0) << err.str();
    ASSERT_NE(View()->m_pTextEdit, nullptr) << "Delete and Cut did not clear the selection";
    EXPECT_EQ(BoxText(), "abab");
    ASSERT_TRUE(Ws()->ClipboardGetText(clip));
    EXPECT_EQ(clip, "ab");
    EXPECT_EQ(Selection(), CRect(10, 10, 70, 40)) << "the box's frame is where it was";
    ExpectPicture(White, "nothing drawn while the box is open");

    // Closed, Ctrl+A selects the whole picture again.
    script += "view down 75 55\nview up 75 55\n" + CommandLine(ID_TOOL_SELECT) + "key Ctrl+A\n";
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(View()->m_pTextEdit, nullptr);
    EXPECT_EQ(Selection(), CRect(0, 0, 80, 60));
}
