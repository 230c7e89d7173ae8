// CButton: a push button. A tap released over it, or Space while it has the focus,
// sends its id as a command to its top-level window.
#pragma once

#include "platform/framework/dialog_control.h"

class CButton : public CDialogControl {
public:
    bool Create(const std::string& text, bool isDefault, const RECT& rect, CWnd* parent, UINT id);
    bool IsDefault() const { return m_bDefault; }
    void Click();

    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnMouseMove(UINT flags, CPoint p) override;
    void OnLButtonUp(UINT flags, CPoint p) override;
    void OnKeyDown(UINT vk, UINT modifiers) override;
    void OnSetFocus() override { Invalidate(true); }
    void OnKillFocus() override { Invalidate(true); }
    void OnPaint(CDC* dc) override;

    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::PushButton; }
    AccessibleState GetAccessibleState() const override;
    // Pressed as Space presses it.
    bool DoAccessibleAction(int part) override;

private:
    bool Inside(CPoint p) const;

    bool m_bDefault = false;
    bool m_bTracking = false;
    bool m_bPressed = false;
};
