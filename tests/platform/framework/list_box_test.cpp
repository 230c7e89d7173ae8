// The list box: sorted and unsorted entries, the prefix search, and which selections
// reach the dialog; and the multi-line edit's wrapping, taps, line keys and pasting.
#include "platform/framework/dialog_fixture.h"
#include "platform/framework/list_box.h"

namespace {
// Runs two list boxes and a multi-line edit inside a modal dialog and checks what keys, taps,
// strokes and the wheel do to them. The dialog creates the lists itself in place of two template
// items and records the notifications it receives. Each test passes one step to Run, which queues
// a closing OK behind it and opens the dialog; the step does its checks while the controls exist,
// and the recorded notifications are checked afterwards. Points are given relative to a control
// and converted to dialog coordinates before delivery.
constexpr UINT kListDialog = 9002;

// Owns its two lists and keeps the notifications of its controls in the order they arrive.
class ListDialog : public CDialog {
public:
    ListDialog() : CDialog(kListDialog, nullptr) { m_bFullScreen = false; }
    void OnControlNotify(UINT id, UINT code) override { notices.emplace_back(id, code); }
    // Any id but 201 gives the plain list. The pointer is null until the dialog has created its
    // controls.
    CListBox* List(UINT id) { return id == 201 ? sorted.get() : plain.get(); }
    CEdit* Edit() { return dynamic_cast<CEdit*>(GetDlgItem(203)); }

    std::vector<std::pair<UINT, UINT>> notices;

protected:
    // Puts a list box where the template has static items 201 and 202. Null for the other items
    // leaves them to the dialog, which is how 203 becomes a CEdit. The caller gets a plain
    // pointer; the list stays owned by this class.
    CWnd* CreateCustomControl(const DialogItem& item, const RECT& rect) override
    {
        if (item.id != 201 && item.id != 202)
            return nullptr;
        auto& slot = item.id == 201 ? sorted : plain;
        slot = std::make_unique<CListBox>();
        slot->Create(item.style, rect, this, item.id);
        slot->SetFont(GetDialogFont());
        return slot.get();
    }

private:
    std::unique_ptr<CListBox> sorted, plain;
};

// Holds the window system, the dialog and the queue of steps that the modal loop plays.
class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DialogTemplate t;
        t.caption = "Lists";
        t.cx = 160;
        t.cy = 100;
        using K = DialogItemKind;
        // List 201 sorts and notifies while 202 has neither style, so the same input on both shows
        // what the styles change.
        t.items = {
            {K::Static, 201, "", 4, 4, 60, 40, LBS_NOTIFY | LBS_SORT},
            {K::Static, 202, "", 70, 4, 60, 40, 0},
            {K::Edit, 203, "", 4, 50, 50, 40, ES_MULTILINE},
            {K::DefaultButton, IDOK, "OK", 100, 80, 40, 14, 0},
        };
        RegisterDialogTemplate(kListDialog, t);
        Framework::SetWindowSystem(&ws);
        // Each call plays one step and returns false once none is left. The step is taken off the
        // queue before it runs, so it may add steps of its own.
        ws.SetEventSource([this] {
            if (steps.empty())
                return false;
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
            return true;
        });
    }
    // The window system is detached here because `ws` is destroyed with the fixture, after
    // TearDown.
    void TearDown() override { Framework::SetWindowSystem(nullptr); }
    // Plays `step` with the dialog open, then closes it with OK. The step must not end the dialog
    // itself, or the closing step would stay queued and fail the check for an empty queue.
    void Run(std::function<void()> step)
    {
        steps.push_back(std::move(step));
        steps.push_back([this] { dlg.OnCommand(IDOK, 0); });
        dlg.DoModal();
        EXPECT_TRUE(steps.empty());
    }
    // A tap at the client point of control `ctrl`.
    void Tap(CWnd* ctrl, CPoint p)
    {
        CPoint at = ctrl->ClientOriginInTop() + p;
        Framework::DeliverMouse(&dlg, Framework::MouseKind::Down, at, {});
        Framework::DeliverMouse(&dlg, Framework::MouseKind::Up, at, {});
    }
    // Stylus down, moves and up at points of `ctrl`'s window rectangle (its scroll bar
    // included), in window coordinates.
    void Stroke(CWnd* ctrl, std::initializer_list<CPoint> points)
    {
        // The window rectangle is used because the scroll bar lies outside the client area.
        CRect win = ctrl->GetWindowRectInParent();
        std::vector<CPoint> at;
        for (CPoint p : points)
            at.push_back(CPoint(win.left + p.x, win.top + p.y));
        // Needs at least one point. A single point gives down and up in the same place, a tap;
        // three points give down, two moves and an up at the last.
        Framework::DeliverMouse(&dlg, Framework::MouseKind::Down, at.front(), {});
        for (std::size_t i = 1; i < at.size(); ++i)
            Framework::DeliverMouse(&dlg, Framework::MouseKind::Move, at[i], {});
        Framework::DeliverMouse(&dlg, Framework::MouseKind::Up, at.back(), {});
    }
    // Measures with the control's own font, since a new device context starts with another one.
    // `ctrl` must be a CDialogControl, as the cast does not check it.
    int RowHeight(CWnd* ctrl)
    {
        CClientDC dc(ctrl);
        dc.SelectObject(static_cast<CDialogControl*>(ctrl)->GetFont());
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        return tm.tmHeight;
    }

    HeadlessWindowSystem ws;
    ListDialog dlg;
    std::deque<std::function<void()>> steps;
};
} // namespace

TEST_F(ListBoxTest, SortedEntriesIgnoreCaseAndPlainOnesKeepTheirOrder)
{
    Run([&] {
        CListBox* sorted = dlg.List(201);
        CListBox* plain = dlg.List(202);
        for (const char* s : {"beta", "Alpha", "gamma", "alpha two"}) {
            sorted->AddString(s);
            plain->AddString(s);
        }
        const char* expectSorted[] = {"Alpha", "alpha two", "beta", "gamma"};
        const char* expectPlain[] = {"beta", "Alpha", "gamma", "alpha two"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(sorted->GetText(i), expectSorted[i]);
            EXPECT_EQ(plain->GetText(i), expectPlain[i]);
        }
        // The search begins after the given entry and wraps round.
        struct Find {
            int after;
            const char* prefix;
            int found;
        };
        // The entry at `after` is tried last: "alpha" after 0 finds 1, and after 1 it passes 2 and
        // 3 and wraps to 0. With -1 the search starts at the first entry.
        for (Find f : {Find{-1, "ALPHA", 0}, Find{0, "alpha", 1}, Find{1, "alpha", 0}, Find{3, "Be", 2},
                       Find{0, "delta", LB_ERR}}) {
            EXPECT_EQ(sorted->FindString(f.after, f.prefix), f.found) << f.after << " " << f.prefix;
        }
        // Four entries end at index 3, so 4 is refused and nothing becomes selected.
        EXPECT_EQ(sorted->SetCurSel(4), LB_ERR);
        EXPECT_EQ(sorted->GetCurSel(), LB_ERR);
        sorted->SetCurSel(2);
        // "aardvark" sorts to the front and pushes "beta" from 2 to 3, so the selected index has
        // to move along.
        sorted->AddString("aardvark");
        EXPECT_EQ(sorted->GetText(sorted->GetCurSel()), "beta") << "the selection stays on its entry";
    });
    EXPECT_TRUE(dlg.notices.empty()) << "the program's own changes are not reported";
}

TEST_F(ListBoxTest, TapSelectsTheRowAndOnlyANotifyingListReportsIt)
{
    Run([&] {
        for (UINT id : {201u, 202u})
            for (const char* s : {"a", "b", "c"})
                dlg.List(id)->AddString(s);
        const int h = RowHeight(dlg.List(201));
        // The height is one pixel, one whole row and half the next, which lands in the middle of
        // row 1.
        Tap(dlg.List(201), CPoint(5, 1 + h + h / 2));
        EXPECT_EQ(dlg.List(201)->GetCurSel(), 1);
        Tap(dlg.List(201), CPoint(5, 1 + h + h / 2));
        Tap(dlg.List(202), CPoint(5, 1 + 2 * h + h / 2));
        EXPECT_EQ(dlg.List(202)->GetCurSel(), 2);
        Tap(dlg.List(201), CPoint(5, 1 + 10 * h));
        EXPECT_EQ(dlg.List(201)->GetCurSel(), 1) << "below the last entry";
    });
    // Of the four taps just the first is reported: the second hits the row already selected, the
    // third is on the list without LBS_NOTIFY, and the last is below the entries.
    ASSERT_EQ(dlg.notices.size(), 1u) << "a tap on the selected row changes nothing";
    EXPECT_EQ(dlg.notices[0], std::make_pair(201u, LBN_SELCHANGE));
}

TEST_F(ListBoxTest, EntriesThatDoNotFitBringABarThatScrollsWithTheStylus)
{
    Run([&] {
        CListBox* list = dlg.List(202);
        for (const char* s : {"a", "b", "c", "d"})
            list->AddString(s);
        const int rows = list->VisibleRows();
        // The fifth entry below must be the first that does not fit. A failed ASSERT leaves this
        // step alone; the closing step still ends the dialog.
        ASSERT_EQ(rows, 4) << "the fixture's lists show four whole entries";
        EXPECT_FALSE(list->HasVertBar());
        list->AddString("e");
        ASSERT_TRUE(list->HasVertBar());
        for (const char* s : {"f", "g", "h", "i", "j"})
            list->AddString(s);
        const CRect win = list->GetWindowRectInParent();
        CRect client;
        list->GetClientRect(&client);
        EXPECT_EQ(client.Width(), win.Width() - SB_THICKNESS);

        // The bar is drawn at the right edge, in its own grey, the entries beside it.
        Framework::Idle();
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc.SelectObject(dlg.GetSurface());
        EXPECT_EQ(dc.GetPixel(win.right - SB_THICKNESS / 2, win.top + SB_THICKNESS + 2 * 8 + 2),
                  RGB(0xE0, 0xE0, 0xE0))
            << "the track below the thumb";
        EXPECT_EQ(dc.GetPixel(win.right - SB_THICKNESS - 3, win.top + 3), RGB(255, 255, 255));
        // A bitmap stays tied to a device context while selected, so the old one goes back before
        // `dc` is destroyed.
        dc.SelectObject(old);

        const int x = win.Width() - SB_THICKNESS / 2;
        Stroke(list, {CPoint(x, win.Height() - 3)});
        EXPECT_EQ(list->GetTopIndex(), 1) << "the lower arrow";
        Stroke(list, {CPoint(x, 3)});
        EXPECT_EQ(list->GetTopIndex(), 0) << "the upper arrow";
        Stroke(list, {CPoint(x, 3)});
        EXPECT_EQ(list->GetTopIndex(), 0) << "no further than the first entry";
        // This point is just above the lower arrow. One page is the number of whole rows, so the
        // top goes from 0 to 4.
        Stroke(list, {CPoint(x, win.Height() - SB_THICKNESS - 2)});
        EXPECT_EQ(list->GetTopIndex(), rows) << "the track below the thumb pages";
        // At the top the thumb starts below the upper arrow; dragged past the bar's end
        // it shows the last entries.
        list->SetTopIndex(0);
        // The last point is 40 pixels below the window, yet the drag must still reach the list and
        // stop at its end: 10 entries less 4 rows gives a top of 6.
        Stroke(list,
               {CPoint(x, SB_THICKNESS + 4), CPoint(x, win.Height() / 2), CPoint(x, win.Height() + 40)});
        EXPECT_EQ(list->GetTopIndex(), list->GetCount() - rows);
        EXPECT_EQ(list->GetCurSel(), LB_ERR) << "scrolling selects nothing";
        // The stylus-up must release the mouse capture, or later input would keep going to the
        // list.
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    });
}

TEST_F(ListBoxTest, WheelScrollsAListWithABarAndTheSelectionStaysInView)
{
    Run([&] {
        CListBox* list = dlg.List(202);
        for (int i = 0; i < 10; ++i)
            list->AddString(std::string(1, static_cast<char>('a' + i)));
        const CPoint over = list->ClientOriginInTop() + CPoint(5, 5);
        Framework::DeliverWheel(&dlg, over, 0, -WHEEL_DELTA, 0);
        EXPECT_EQ(list->GetTopIndex(), 3) << "three entries a notch";
        // Half a notch up is 1.5 entries: the top goes from 3 to 2 and 0.5 is carried over.
        Framework::DeliverWheel(&dlg, over, 0, WHEEL_DELTA / 2, 0);
        EXPECT_EQ(list->GetTopIndex(), 2) << "half a notch is one entry and a half kept";
        // A sixth of a notch is 0.5 entries, which with the 0.5 carried makes one, so the top goes
        // from 2 to 1.
        Framework::DeliverWheel(&dlg, over, 0, WHEEL_DELTA / 6, 0);
        EXPECT_EQ(list->GetTopIndex(), 1) << "the half kept makes a whole one";
        // Ten notches ask for 30 entries, but the top stops at 6, where entries 6 to 9 fill the
        // four rows.
        Framework::DeliverWheel(&dlg, over, 0, -10 * WHEEL_DELTA, 0);
        EXPECT_EQ(list->GetTopIndex(), 6) << "no further than the last four";

        list->SetCurSel(0);
        EXPECT_EQ(list->GetTopIndex(), 0);
        // Keys go to the focused control, so the list needs the focus before End is sent.
        list->SetFocus();
        Framework::DeliverKey(&dlg, VK_END, 0);
        EXPECT_EQ(list->GetCurSel(), 9);
        EXPECT_EQ(list->GetTopIndex(), 6);
        // Made shorter, the list scrolls the selected entry back into view.
        list->SetCurSel(8);
        CRect r = list->GetWindowRectInParent();
        // One row and four spare pixels leave room for a single whole entry, so the selected entry
        // 8 must itself be the top one.
        list->MoveWindow(CRect(r.left, r.top, r.right, r.top + 2 + RowHeight(list) + 2), true);
        EXPECT_EQ(list->VisibleRows(), 1);
        EXPECT_EQ(list->GetTopIndex(), 8);

        // A list whose entries fit leaves the wheel alone.
        CListBox* sorted = dlg.List(201);
        sorted->AddString("x");
        Framework::DeliverWheel(&dlg, sorted->ClientOriginInTop() + CPoint(5, 5), 0, -WHEEL_DELTA, 0);
        EXPECT_EQ(sorted->GetTopIndex(), 0);
    });
}

TEST_F(ListBoxTest, MultiLineEditWrapsWithoutRefusingAndATapFindsTheLine)
{
    Run([&] {
        CEdit* e = dlg.Edit();
        dlg.GotoDlgCtrl(e);
        Framework::DeliverChar(&dlg, "aaa bbb ccc ddd eee fff");
        EXPECT_EQ(e->GetWindowText(), "aaa bbb ccc ddd eee fff") << "text past the width wraps";
        EXPECT_TRUE(ws.TakeBeeps().empty());
        ASSERT_GT(e->GetLineCount(), 1);
        const std::string second = e->GetLine(1);
        const int h = RowHeight(e);
        // The left edge at half the height of the second row should put the caret before that
        // line's first character.
        Tap(e, CPoint(0, h + h / 2));
        int s, t;
        e->GetSel(s, t);
        // The space at which the text wrapped belongs to neither line but still counts: if the
        // first line were "aaa bbb", 7 long, the second would start at 8.
        EXPECT_EQ(s, static_cast<int>(e->GetLine(0).size()) + 1) << "the start of line 2, " << second;
        EXPECT_EQ(s, t);
    });
    EXPECT_FALSE(dlg.notices.empty()) << "typing reports the change";
    EXPECT_EQ(dlg.notices.back(), std::make_pair(203u, EN_CHANGE));
}

TEST_F(ListBoxTest, MultiLineEditMovesByLinesAndPastesItsLineBreaks)
{
    Run([&] {
        CEdit* e = dlg.Edit();
        dlg.GotoDlgCtrl(e);
        e->SetWindowText("ab\ncdef\ng");
        e->SetSel(0, 0);
        // The anchor stays put while Shift is held and the caret moves, so the caret may be the
        // lower of the two. Shift+Up from 7, column 4, stops at 2 because "ab" is shorter, and
        // Down on the last line goes to its end, 9.
        struct Step {
            UINT vk;
            UINT mods;
            int anchor;
            int caret;
        };
        // Lines "ab" (0-2), "cdef" (3-7), "g" (8-9).
        const Step steps[] = {
            {VK_DOWN, 0, 3, 3},
            {VK_END, 0, 7, 7},
            {VK_UP, MOD_SHIFT, 7, 2},
            {VK_HOME, MOD_SHIFT, 7, 0},
            {VK_DOWN, 0, 3, 3},
            {VK_DOWN, 0, 8, 8},
            {VK_DOWN, 0, 9, 9},
            {VK_HOME, MOD_CONTROL, 0, 0},
            {VK_END, MOD_CONTROL | MOD_SHIFT, 0, 9},
        };
        for (const Step& s : steps) {
            Framework::DeliverKey(&dlg, s.vk, s.mods);
            int a, b;
            e->GetSel(a, b);
            // GetSel reports the lower offset first, so the expected pair is put in order too; the
            // caret check then tells which end moves.
            EXPECT_EQ(std::make_pair(a, b),
                      std::make_pair(std::min(s.anchor, s.caret), std::max(s.anchor, s.caret)))
                << "key " << s.vk << " with " << s.mods;
            EXPECT_EQ(e->GetCaret(), s.caret) << "key " << s.vk << " with " << s.mods;
        }
        // The last row left the whole text selected, so the paste replaces it. Both "\r\n" and a
        // lone "\r" become one "\n", which gives three lines.
        ws.ClipboardSetText("x\r\ny\rz");
        Framework::DeliverKey(&dlg, 'V', MOD_CONTROL);
        EXPECT_EQ(e->GetWindowText(), "x\ny\nz");
        EXPECT_EQ(e->GetLineCount(), 3);
    });
}
