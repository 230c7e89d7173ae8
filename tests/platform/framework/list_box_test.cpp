// The list box: sorted and unsorted entries, the prefix search, and which selections
// reach the dialog; and the multi-line edit's wrapping and taps.
#include "platform/framework/dialog_fixture.h"
#include "platform/framework/list_box.h"

namespace {
constexpr UINT kListDialog = 9002;

class ListDialog : public CDialog {
public:
    ListDialog() : CDialog(kListDialog, nullptr) { m_bFullScreen = false; }
    void OnControlNotify(UINT id, UINT code) override { notices.emplace_back(id, code); }
    CListBox* List(UINT id) { return id == 201 ? sorted.get() : plain.get(); }
    CEdit* Edit() { return dynamic_cast<CEdit*>(GetDlgItem(203)); }

    std::vector<std::pair<UINT, UINT>> notices;

protected:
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

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DialogTemplate t;
        t.caption = "Lists";
        t.cx = 160;
        t.cy = 100;
        using K = DialogItemKind;
        t.items = {
            {K::Static, 201, "", 4, 4, 60, 40, LBS_NOTIFY | LBS_SORT},
            {K::Static, 202, "", 70, 4, 60, 40, 0},
            {K::Edit, 203, "", 4, 50, 50, 40, ES_MULTILINE},
            {K::DefaultButton, IDOK, "OK", 100, 80, 40, 14, 0},
        };
        RegisterDialogTemplate(kListDialog, t);
        Framework::SetWindowSystem(&ws);
        ws.SetEventSource([this] {
            if (steps.empty())
                return false;
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
            return true;
        });
    }
    void TearDown() override { Framework::SetWindowSystem(nullptr); }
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
        for (Find f : {Find{-1, "ALPHA", 0}, Find{0, "alpha", 1}, Find{1, "alpha", 0}, Find{3, "Be", 2},
                       Find{0, "delta", LB_ERR}}) {
            EXPECT_EQ(sorted->FindString(f.after, f.prefix), f.found) << f.after << " " << f.prefix;
        }
        EXPECT_EQ(sorted->SetCurSel(4), LB_ERR);
        EXPECT_EQ(sorted->GetCurSel(), LB_ERR);
        sorted->SetCurSel(2);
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
        Tap(dlg.List(201), CPoint(5, 1 + h + h / 2));
        EXPECT_EQ(dlg.List(201)->GetCurSel(), 1);
        Tap(dlg.List(201), CPoint(5, 1 + h + h / 2));
        Tap(dlg.List(202), CPoint(5, 1 + 2 * h + h / 2));
        EXPECT_EQ(dlg.List(202)->GetCurSel(), 2);
        Tap(dlg.List(201), CPoint(5, 1 + 10 * h));
        EXPECT_EQ(dlg.List(201)->GetCurSel(), 1) << "below the last entry";
    });
    ASSERT_EQ(dlg.notices.size(), 1u) << "a tap on the selected row changes nothing";
    EXPECT_EQ(dlg.notices[0], std::make_pair(201u, LBN_SELCHANGE));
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
        Tap(e, CPoint(0, h + h / 2));
        int s, t;
        e->GetSel(s, t);
        EXPECT_EQ(s, static_cast<int>(e->GetLine(0).size()) + 1) << "the start of line 2, " << second;
        EXPECT_EQ(s, t);
    });
    EXPECT_FALSE(dlg.notices.empty()) << "typing reports the change";
    EXPECT_EQ(dlg.notices.back(), std::make_pair(203u, EN_CHANGE));
}
