// RelayoutDialog: controls matched by id move to the other template's places, texts of
// buttons and statics are refreshed, edits keep theirs, and the result tells missing and
// doubly unnamed controls apart from a clean relayout.
#include "dialogs/dialog_test_fixture.h"
#include "dialogs/non_fs_dialog.h"
#include "dialogs/relayout.h"

namespace {
using K = DialogItemKind;
// The template each test's dialog is opened from. The tests register their target layouts under
// other ids, so the opened one is not overwritten.
constexpr UINT kOpened = 9100;

// Builds a template of 200 by 120 dialog units around `items`. The size and caption are the same
// for every template here, so the tests differ only in their controls.
DialogTemplate Make(std::vector<DialogItem> items)
{
    DialogTemplate t;
    t.caption = "Relayout";
    t.cx = 200;
    t.cy = 120;
    t.items = std::move(items);
    return t;
}

// Turns a place in template units into the pixel rectangle expected in `d`. The dialog's own
// mapping is used, so the expectations hold whatever pixel size a dialog unit has. The far edges
// are added before mapping, since the mapping takes a whole rectangle.
CRect Pixels(CDialog* d, int x, int y, int cx, int cy)
{
    CRect r(x, y, x + cx, y + cy);
    d->MapDialogRect(&r);
    return r;
}
} // namespace

class RelayoutTest : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // Two controls share IDC_STATIC. GetDlgItem finds "first" for that id, so a test that
        // needs "second" has to look for it by its text.
        RegisterDialogTemplate(kOpened, Make({
                                            {K::Static, 10, "Name", 5, 5, 40, 8, 0},
                                            {K::Edit, 11, "", 50, 5, 60, 12, ES_AUTOHSCROLL},
                                            {K::Button, 12, "Go", 5, 30, 40, 14, 0},
                                            {K::Static, IDC_STATIC, "first", 5, 50, 40, 8, 0},
                                            {K::Static, IDC_STATIC, "second", 5, 60, 40, 8, 0},
                                        }));
        ASSERT_EQ(Run(""), 0);
    }

    // Opens the test dialog and runs `body` inside it.
    void InDialog(const std::function<void(CDialog*)>& body)
    {
        bool ran = false;
        Ws()->SetEventSource([&] {
            if (ran)
                return false;
            // Set before `body` runs, so a modal loop started inside it would get no second call.
            ran = true;
            body(Dialog());
            // Ends the dialog whatever `body` found. A fatal assertion inside `body` returns only
            // from `body`, so the loop still finishes.
            Dialog()->EndDialog(IDCANCEL);
            return true;
        });
        CNonFSDialog dlg(kOpened);
        dlg.DoModal();
        Ws()->SetEventSource(nullptr);
        // If the dialog never opened, the checks in `body` would be skipped and the test would
        // pass without testing anything.
        EXPECT_TRUE(ran);
    }
};

TEST_F(RelayoutTest, MovesEveryNamedControlAndRefreshesTextsButNotEdits)
{
    // Has one unnamed static where the dialog has two. The relayout still succeeds: a control left
    // over in the dialog is no failure, unlike a template item without a control.
    RegisterDialogTemplate(9101, Make({
                                     {K::Static, 10, "Full name", 100, 5, 60, 8, 0},
                                     {K::Edit, 11, "", 100, 20, 80, 12, ES_AUTOHSCROLL},
                                     {K::Button, 12, "Start", 100, 40, 50, 14, 0},
                                     {K::Static, IDC_STATIC, "only", 100, 70, 40, 8, 0},
                                 }));
    InDialog([](CDialog* d) {
        // Texts are changed first, so finding the template's texts afterwards proves they were
        // written again. The edit's template text is empty, so "typed" would be lost if edits were
        // refreshed as well.
        d->GetDlgItem(10)->SetWindowText("changed");
        d->GetDlgItem(11)->SetWindowText("typed");
        d->GetDlgItem(12)->SetWindowText("changed");
        EXPECT_TRUE(RelayoutDialog(d, 9101));
        EXPECT_EQ(d->GetDlgItem(10)->GetWindowRectInParent(), Pixels(d, 100, 5, 60, 8));
        EXPECT_EQ(d->GetDlgItem(11)->GetWindowRectInParent(), Pixels(d, 100, 20, 80, 12));
        EXPECT_EQ(d->GetDlgItem(12)->GetWindowRectInParent(), Pixels(d, 100, 40, 50, 14));
        EXPECT_EQ(d->GetDlgItem(10)->GetWindowText(), "Full name");
        EXPECT_EQ(d->GetDlgItem(11)->GetWindowText(), "typed");
        EXPECT_EQ(d->GetDlgItem(12)->GetWindowText(), "Start");
        EXPECT_EQ(d->GetDlgItem(IDC_STATIC)->GetWindowText(), "only");
    });
}

TEST_F(RelayoutTest, MissingControlFailsButTheItemsAfterItAreStillApplied)
{
    // The item without a control stands between two that have one. Button 12 moves from x 5 to x
    // 120 only if the work goes on after the failure, and the last check shows that no control is
    // created for 77.
    RegisterDialogTemplate(9102, Make({
                                     {K::Static, 10, "Name", 120, 5, 40, 8, 0},
                                     {K::Static, 77, "nowhere", 0, 0, 10, 10, 0},
                                     {K::Button, 12, "Go", 120, 30, 40, 14, 0},
                                 }));
    InDialog([](CDialog* d) {
        EXPECT_FALSE(RelayoutDialog(d, 9102));
        EXPECT_EQ(d->GetDlgItem(10)->GetWindowRectInParent(), Pixels(d, 120, 5, 40, 8));
        EXPECT_EQ(d->GetDlgItem(12)->GetWindowRectInParent(), Pixels(d, 120, 30, 40, 14));
        EXPECT_EQ(d->GetDlgItem(77), nullptr);
    });
}

TEST_F(RelayoutTest, TwoUnnamedItemsFailAndBothActOnTheFirstUnnamedControl)
{
    RegisterDialogTemplate(9103, Make({
                                     {K::Static, IDC_STATIC, "one", 100, 50, 40, 8, 0},
                                     {K::Static, IDC_STATIC, "two", 100, 60, 40, 8, 0},
                                 }));
    InDialog([](CDialog* d) {
        // Remembers where "second" was, to show later that neither unnamed item reached it.
        CRect secondBefore;
        for (CWnd* c : d->Children())
            if (c->GetWindowText() == "second")
                secondBefore = c->GetWindowRectInParent();
        EXPECT_FALSE(RelayoutDialog(d, 9103));
        CWnd* first = d->GetDlgItem(IDC_STATIC);
        // The items are applied in order to the same control: "one" puts it at y 50, then "two"
        // moves it to y 60 and leaves its own text.
        EXPECT_EQ(first->GetWindowRectInParent(), Pixels(d, 100, 60, 40, 8));
        EXPECT_EQ(first->GetWindowText(), "two");
        int untouched = 0;
        // Adds 1 for a child that has kept both its text and its place, so a total of 1 means
        // "second" is still there and unmoved.
        for (CWnd* c : d->Children())
            untouched += c->GetWindowText() == "second" && c->GetWindowRectInParent() == secondBefore;
        EXPECT_EQ(untouched, 1);
    });
}

TEST_F(RelayoutTest, UnknownTemplateLeavesTheDialogAlone)
{
    InDialog([](CDialog* d) {
        CRect before = d->GetDlgItem(10)->GetWindowRectInParent();
        // With the text changed from "Go", the last check can tell an untouched button from one
        // refreshed with its old template text.
        d->GetDlgItem(12)->SetWindowText("changed");
        EXPECT_FALSE(RelayoutDialog(d, 9199));
        EXPECT_EQ(d->GetDlgItem(10)->GetWindowRectInParent(), before);
        EXPECT_EQ(d->GetDlgItem(12)->GetWindowText(), "changed");
    });
}
