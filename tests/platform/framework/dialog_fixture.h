// A small test dialog on the headless window system: a digits-only number field
// (101, checked in 1 to 10), a plain text field (102), a read-only field (103), OK,
// Cancel and a field that does not scroll (104). Steps run one by one inside the dialog's modal loop.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/headless/headless_window_system.h"

constexpr UINT kTestDialog = 9001;

class TestDialog : public CDialog {
public:
    explicit TestDialog(CWnd* owner = nullptr) : CDialog(kTestDialog, owner) { m_bFullScreen = false; }
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, 101, m_nNumber);
        DDV_MinMaxInt(dx, m_nNumber, 1, 10);
        DDX_Text(dx, 102, m_strText);
        DDX_Text(dx, 103, m_strFixed);
    }
    CEdit* Edit(UINT id) const { return dynamic_cast<CEdit*>(GetDlgItem(id)); }

    int m_nNumber = 5;
    std::string m_strText = "abc";
    std::string m_strFixed = "fixed";
};

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        DialogTemplate t;
        t.caption = "Test";
        t.cx = 120;
        t.cy = 80;
        using K = DialogItemKind;
        t.items = {
            {K::Static, IDC_STATIC, "Number:", 4, 4, 30, 8, 0},
            {K::Edit, 101, "", 40, 4, 40, 12, ES_NUMBER | ES_AUTOHSCROLL},
            {K::Edit, 102, "", 40, 20, 70, 12, ES_AUTOHSCROLL},
            {K::Edit, 103, "", 40, 36, 70, 12, ES_READONLY},
            {K::DefaultButton, IDOK, "OK", 4, 60, 40, 14, 0},
            {K::Button, IDCANCEL, "Cancel", 60, 60, 40, 14, 0},
            {K::Edit, 104, "", 4, 20, 30, 12, 0},
        };
        RegisterDialogTemplate(kTestDialog, t);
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

    // Steps that act on the open dialog, then the dialog's result.
    int Run(std::initializer_list<std::function<void()>> list)
    {
        for (const auto& s : list)
            steps.push_back(s);
        return dlg.DoModal();
    }
    void Key(UINT vk, UINT mods = 0) { Framework::DeliverKey(&dlg, vk, mods); }
    void Type(const std::string& text) { Framework::DeliverChar(&dlg, text); }
    UINT FocusId() const
    {
        CWnd* f = CWnd::GetFocus();
        return f && f->GetParent() == &dlg ? f->GetDlgCtrlID() : 0;
    }
    static std::pair<int, int> Sel(CEdit* e)
    {
        int s, t;
        e->GetSel(s, t);
        return {s, t};
    }

    HeadlessWindowSystem ws;
    TestDialog dlg;
    std::deque<std::function<void()>> steps;
};
