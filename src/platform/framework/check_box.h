// CCheckBox: a box with a tick and its label to the right. A tap on it, or Space while
// it has the focus, turns the tick over and tells the dialog (BN_CLICKED).
#pragma once

#include "platform/framework/dialog_control.h"

constexpr UINT BN_CLICKED = 0;

class CCheckBox : public CDialogControl {
public:
    bool Create(const std::string& text, const RECT& rect, CWnd* parent, UINT id);
    bool GetCheck() const { return m_bChecked; }
    void SetCheck(bool checked);
    // As a tap does: turns the tick over and tells the dialog.
    void Toggle();

    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnKeyDown(UINT vk, UINT modifiers) override;
    void OnSetFocus() override { Invalidate(true); }
    void OnKillFocus() override { Invalidate(true); }
    void OnPaint(CDC* dc) override;

    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::CheckBox; }
    AccessibleState GetAccessibleState() const override;
    // As a tap: the focus and the tick turned over.
    bool DoAccessibleAction(int part) override;

private:
    bool m_bChecked = false;
};

class CDataExchange;
void DDX_Check(CDataExchange* dx, UINT id, bool& value);
