// The font dialog: the typeface search at opening, the style weights, the size box,
// and what the text tool's font becomes.
#include <cstring>

#include "dialogs/dialog_test_fixture.h"
#include "dialogs/my_font_dialog.h"
#include "ids/daubery_ids.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/list_box.h"
#include "view/daubery_view.h"

namespace {
// Replaces the face enumeration with a list the test chooses, so results don't depend on the fonts
// installed on the machine. The tests fill `faces` before they open the dialog.
class FakeFaces : public CMyFontDialog {
public:
    std::vector<std::string> faces;

protected:
    std::vector<std::string> EnumerateFaces() override { return faces; }
};

// Gives null when the control is missing or is no list box. A dialog must be open, because the
// open dialog is dereferenced without a check. A free function can't reach the fixture's protected
// Dialog(), so it asks the window system itself.
CListBox* List(UINT id)
{
    return dynamic_cast<CListBox*>(HeadlessWindowSystem::OpenDialog()->GetDlgItem(id));
}
} // namespace

class FontDialog : public DialogsFixture {
protected:
    // Opens `dlg` modally with `steps` run inside its loop; returns its result.
    int Open(CDialog& dlg, std::initializer_list<std::function<void()>> steps)
    {
        std::deque<std::function<void()>> queue(steps);
        Ws()->SetEventSource([&queue] {
            if (queue.empty())
                return false;
            // The step leaves the queue before it runs, so a modal loop started inside a step
            // would go on with the next step instead of repeating this one.
            auto step = std::move(queue.front());
            queue.pop_front();
            step();
            return true;
        });
        int result = dlg.DoModal();
        // The event source holds a reference to the local `queue`, so it has to be removed before
        // this function returns.
        Ws()->SetEventSource(nullptr);
        EXPECT_TRUE(queue.empty()) << "the dialog ended before every step ran";
        return result;
    }
    static void Type(const std::string& text) { Framework::DeliverChar(Dialog(), text); }
    static void Key(UINT vk, UINT mods) { Framework::DeliverKey(Dialog(), vk, mods); }
    // Copies at most LF_FACESIZE - 1 characters and never writes the last byte. Shorter names are
    // padded with zeros, but a name that fills the whole room ends properly only if that last byte
    // was already zero.
    static void SetFace(LOGFONT& lf, const char* name) { std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1); }
};

TEST_F(FontDialog, FaceSearchStartsAfterTheFirstEntryAndFillsTheControls)
{
    ASSERT_EQ(Run(""), 0);
    FakeFaces dlg;
    // Given out of order, so that the sorted order checked below can't come from the input.
    dlg.faces = {"Zed", "Serif Pro", "Serif"};
    // Lower case on purpose: the match has to ignore case. Sorted, the list is Serif, Serif Pro,
    // Zed. A search that begins after index 0 meets "Serif Pro" at index 1 and accepts it as a
    // prefix match, before it could wrap round to the exact "Serif" at index 0.
    SetFace(dlg.m_lf, "serif");
    dlg.m_lf.lfHeight = 17;
    int result = Open(dlg, {[&] {
                          CListBox* faces = List(IDC_FONT_TYPEFACES);
                          ASSERT_NE(faces, nullptr);
                          ASSERT_EQ(faces->GetCount(), 3);
                          EXPECT_EQ(faces->GetText(0), "Serif") << "sorted";
                          EXPECT_EQ(faces->GetText(1), "Serif Pro");
                          EXPECT_EQ(faces->GetText(2), "Zed");
                          // Both "Serif" entries match; the search starts after the first entry.
                          EXPECT_EQ(faces->GetCurSel(), 1);
                          EXPECT_EQ(Text(IDC_FONT_FACE_LABEL), "Serif Pro");
                          EXPECT_EQ(Text(IDC_FONT_SIZE), "17");
                          EXPECT_EQ(Text(IDC_FONT_SAMPLE), "AaBbCc");
                          CListBox* styles = List(IDC_FONT_STYLES);
                          ASSERT_EQ(styles->GetCount(), 4);
                          EXPECT_EQ(styles->GetText(3), "Bold Italic") << "unsorted";
                          EXPECT_EQ(styles->GetCurSel(), 0);
                          Press(IDCANCEL);
                      }});
    EXPECT_EQ(result, IDCANCEL);
    // Opening alone writes the found face back into m_lf, so the name has changed although the
    // dialog was cancelled.
    EXPECT_STREQ(dlg.m_lf.lfFaceName, "Serif Pro");
    // Style 0 is selected at opening, yet the weight stays 0. The same style chosen by the user
    // sets 200, as the next test shows.
    EXPECT_EQ(dlg.m_lf.lfWeight, 0) << "selecting Regular at opening leaves the weight alone";
}

TEST_F(FontDialog, StylesSetWeightsOf200And800AndTheSizeBoxSetsTheHeight)
{
    ASSERT_EQ(Run(""), 0);
    FakeFaces dlg;
    dlg.faces = {"Alpha", "Beta"};
    SetFace(dlg.m_lf, "Beta");
    struct Step {
        int style;
        LONG weight;
        BYTE italic;
    };
    // The order makes the weight change at every step: from the initial 0 to 800, then 200, 800
    // and 200. A selection that had no effect would therefore fail at its own step. The last entry
    // leaves 200, which is checked again after OK.
    const Step steps[] = {{3, 800, 1}, {0, 200, 0}, {1, 800, 0}, {2, 200, 1}};
    int result = Open(dlg, {[&] {
                          CListBox* styles = List(IDC_FONT_STYLES);
                          for (const Step& s : steps) {
                              styles->SelectByUser(s.style);
                              EXPECT_EQ(dlg.m_lf.lfWeight, s.weight) << s.style;
                              EXPECT_EQ(dlg.m_lf.lfItalic, s.italic) << s.style;
                          }
                          auto* size = dynamic_cast<CEdit*>(Dialog()->GetDlgItem(IDC_FONT_SIZE));
                          // Selects the whole text, so what is typed next replaces the old size
                          // instead of being added to it.
                          size->SetSel(0, -1);
                          // The "x" is dropped and the digits around it are kept, which gives 25
                          // in both the box and lfHeight.
                          Type("2x5");
                          EXPECT_EQ(Text(IDC_FONT_SIZE), "25") << "digits only";
                          EXPECT_EQ(dlg.m_lf.lfHeight, 25);
                          size->SetSel(0, -1);
                          Key(VK_BACK, 0);
                          EXPECT_EQ(dlg.m_lf.lfHeight, 0) << "an empty box lets the platform choose";
                          Type("31");
                          // The face was "Beta" at index 1, so index 0 is a real change. The
                          // height typed just before must survive it, which shows that choosing a
                          // face updates the name without resetting the rest of the font.
                          List(IDC_FONT_TYPEFACES)->SelectByUser(0);
                          EXPECT_STREQ(dlg.m_lf.lfFaceName, "Alpha");
                          EXPECT_EQ(Text(IDC_FONT_FACE_LABEL), "Alpha");
                          EXPECT_EQ(dlg.m_lf.lfHeight, 31);
                          Press(IDOK);
                      }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_lf.lfWeight, 200);
}

TEST_F(FontDialog, UnknownFaceShowsThePlatformDefaultFaceAndCellHeight)
{
    ASSERT_EQ(Run(""), 0);
    FakeFaces dlg;
    dlg.faces = {"Alpha", "Beta"};
    SetFace(dlg.m_lf, "Nowhere");
    dlg.m_lf.lfHeight = 40;
    dlg.m_lf.lfWeight = 800;
    // An all-zero LOGFONT asks the platform for its default font. Face and height are measured
    // from it here, so the expected values follow the platform instead of being written into the
    // test.
    LOGFONT def{};
    CFont font;
    font.CreateFontIndirect(&def);
    // Declared after `font`, so it is destroyed first and the font is no longer selected into a
    // live device context when it is deleted.
    CClientDC dc(Frame());
    dc.SelectObject(&font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const std::string face = dc.GetTextFace();
    ASSERT_FALSE(face.empty());
    Open(dlg, {[&] {
             // No entry matches, so the list has no selection, while the label and the size box
             // still show the default font's values.
             EXPECT_EQ(List(IDC_FONT_TYPEFACES)->GetCurSel(), LB_ERR);
             EXPECT_EQ(Text(IDC_FONT_FACE_LABEL), face);
             EXPECT_EQ(Text(IDC_FONT_SIZE), std::to_string(tm.tmHeight));
             Press(IDCANCEL);
         }});
    EXPECT_EQ(dlg.m_lf.lfFaceName, face);
    EXPECT_EQ(dlg.m_lf.lfHeight, tm.tmHeight);
    // The weight was 800 before opening, so the 0 shows that the fallback replaces more than the
    // name and height. As with a found face, this happens at opening and Cancel does not undo it.
    EXPECT_EQ(dlg.m_lf.lfWeight, 0);
}

TEST_F(FontDialog, OkReplacesTheTextFontAndAnOpenBoxGetsItWithTheFocus)
{
    // Picks the text tool and drags from (10, 10) to (60, 40), which leaves a text box open in the
    // view. Both rounds of the loop below work on that same box.
    ASSERT_EQ(Run(CommandLine(ID_TOOL_TEXT) + "view down 10 10\nview move 60 40\nview up 60 40\n"), 0)
        << err.str();
    CDauberyView* view = Frame()->View();
    ASSERT_NE(view->m_pTextEdit, nullptr);
    // Cancel has to come first. OK leaves the weight at 800 in the view's font, so a Cancel round
    // after it would find 800 and fail its check.
    for (UINT button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        Command(ID_FONT_INFO, {[&] {
                    ASSERT_NE(Dialog(), nullptr);
                    EXPECT_EQ(Dialog()->GetWindowText(), "Font");
                    // Idle passes refresh the colour, which must not pull the focus out of the dialog.
                    Dialog()->GotoDlgCtrl(Dialog()->GetDlgItem(IDC_FONT_SIZE));
                    Framework::Idle();
                    // FocusId gives 0 when the focus is on a window that is not a child of the
                    // dialog, so a text box that took the focus during the idle pass would show up
                    // here.
                    EXPECT_EQ(FocusId(), 1047u);
                    CListBox* styles = List(IDC_FONT_STYLES);
                    styles->SelectByUser(3);
                    Press(button);
                }});
        LOGFONT lf{};
        view->m_font.GetLogFont(&lf);
        // Compares two truth values: the weight must be 800 after OK and must not be 800 after
        // Cancel.
        EXPECT_EQ(lf.lfWeight == 800, button == IDOK);
        // Compares addresses, not font contents: the open box must use the view's own font object
        // after either button.
        EXPECT_EQ(view->m_pTextEdit->GetFont(), &view->m_font);
        EXPECT_EQ(CWnd::GetFocus(), view->m_pTextEdit);
    }
}

TEST_F(FontDialog, ATypefaceListLongerThanItsBoxScrollsAndShowsTheChosenFace)
{
    ASSERT_EQ(Run(""), 0);
    FakeFaces dlg;
    // Twelve names from "Face A" to "Face L", already in sorted order, so "Face K" is at index 10.
    for (char c = 'A'; c <= 'L'; ++c)
        dlg.faces.push_back(std::string("Face ") + c);
    SetFace(dlg.m_lf, "Face K");
    Open(dlg, {[&] {
             CListBox* faces = List(IDC_FONT_TYPEFACES);
             ASSERT_EQ(faces->GetCurSel(), 10);
             ASSERT_TRUE(faces->HasVertBar());
             EXPECT_FALSE(List(IDC_FONT_STYLES)->HasVertBar()) << "the four styles fit";
             const int top = faces->GetTopIndex();
             EXPECT_LE(top, 10);
             // Rows top to top + VisibleRows() - 1 are on show. With 8 rows, for example, top
             // would have to be from 3 to 10 for index 10 to be among them.
             EXPECT_GT(top + faces->VisibleRows(), 10) << "the chosen face is in view";
             // A positive wheel delta scrolls towards the start, so the top index must fall. That
             // is possible only because opening had already scrolled the list down to the chosen
             // face. The selection must stay where it was.
             Framework::DeliverWheel(Dialog(), faces->ClientOriginInTop() + CPoint(4, 4), 0, WHEEL_DELTA, 0);
             EXPECT_LT(faces->GetTopIndex(), top) << "the wheel scrolls the list";
             EXPECT_EQ(faces->GetCurSel(), 10);
             Press(IDCANCEL);
         }});
}
