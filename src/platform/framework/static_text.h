// CStaticText: a static control showing its window text wrapped at words, left-aligned,
// centred or right-aligned as its style says.
#pragma once

#include "platform/framework/dialog_control.h"
#include "platform/framework/dialog_template.h"

class CStaticText : public CDialogControl {
public:
    bool Create(const std::string& text, const RECT& rect, CWnd* parent, UINT id, DWORD style = SS_LEFT);
    // Takes the alignment of `style` (the rest is kept) and repaints when it changed.
    void SetAlignment(DWORD style);
    DWORD GetStyle() const { return m_dwStyle; }
    void OnPaint(CDC* dc) override;
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::StaticText; }

protected:
    // DT_LEFT, DT_CENTER or DT_RIGHT for the control's style.
    UINT AlignmentFormat() const;

    DWORD m_dwStyle = SS_LEFT;
};
